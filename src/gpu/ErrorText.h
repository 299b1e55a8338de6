#pragma once
// Names and descriptions of runtime error codes, exactly as the CUDA runtime
// reports them; both backends use the same table.

#include "gpu/CudaTypes.h"

namespace gpu {

// "cudaErrorInvalidValue" for 1; "unrecognized error code" for unknown codes.
const char* cudaGetErrorName(cudaError_t error);

// "invalid argument" for 1; "unrecognized error code" for unknown codes.
const char* cudaGetErrorString(cudaError_t error);

}  // namespace gpu
