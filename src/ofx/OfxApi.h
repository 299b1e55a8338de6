#pragma once

// The OFX C API as seen by the support layer.

#include "ofx/api/ofx_api.h"
