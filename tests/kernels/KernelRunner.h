#pragma once
// The glass passes for the kernel tests: every failing runtime call fails the test.

#include <gtest/gtest.h>

#include "GlassPasses.h"

namespace glass_test {

class KernelRunner final : public GlassPasses {
protected:
    void failed(const char* what, gpu::cudaError_t error) override
    {
        ADD_FAILURE() << what << " failed with error " << static_cast<int>(error);
    }
};

}  // namespace glass_test
