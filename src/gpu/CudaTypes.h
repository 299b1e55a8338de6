/*
 * Gives the render engine CUDA's types without the toolkit's headers, so sources built with the
 * ordinary C++ compiler can include them. Arrays and streams stay opaque, texture and surface
 * objects are plain 64-bit handles, and a cudaResourceDesc carries its resource in a union
 * selected by resType. The descriptors pass by pointer to the Runtime methods, so each struct must
 * match CUDA's byte for byte, which the static_asserts check for the platform being compiled.
 */
#pragma once
// The CUDA runtime's types and enumerations, declared in namespace gpu with
// CUDA's names, values and byte layouts. The render engine speaks this
// vocabulary to both backends; the CUDA backend converts to the toolkit's own
// types (its layout checks fail to compile if they ever differ).

#include <cstddef>

namespace gpu {

// Lists only the codes the program names; because the underlying type is fixed as int, a variable
// of this type can still hold any other code the runtime returns, which is why the error-text
// lookup needs a fallback.
enum cudaError : int {
    cudaSuccess = 0,
    cudaErrorInvalidValue = 1,
    cudaErrorMemoryAllocation = 2,
    cudaErrorInitializationError = 3,
    cudaErrorCudartUnloading = 4,
    cudaErrorInvalidConfiguration = 9,
    cudaErrorInvalidPitchValue = 12,
    cudaErrorInvalidSymbol = 13,
    cudaErrorInvalidHostPointer = 16,
    cudaErrorInvalidDevicePointer = 17,
    cudaErrorInvalidTexture = 18,
    cudaErrorInvalidChannelDescriptor = 20,
    cudaErrorInvalidMemcpyDirection = 21,
    cudaErrorInvalidFilterSetting = 26,
    cudaErrorInvalidNormSetting = 27,
    cudaErrorStubLibrary = 34,
    cudaErrorInsufficientDriver = 35,
    cudaErrorCallRequiresNewerDriver = 36,
    cudaErrorInvalidSurface = 37,
    cudaErrorDevicesUnavailable = 46,
    cudaErrorMissingConfiguration = 52,
    cudaErrorInvalidDeviceFunction = 98,
    cudaErrorNoDevice = 100,
    cudaErrorInvalidDevice = 101,
    cudaErrorInvalidKernelImage = 200,
    cudaErrorNoKernelImageForDevice = 209,
    cudaErrorInvalidPtx = 218,
    cudaErrorUnsupportedPtxVersion = 222,
    cudaErrorInvalidResourceHandle = 400,
    cudaErrorNotReady = 600,
    cudaErrorIllegalAddress = 700,
    cudaErrorLaunchOutOfResources = 701,
    cudaErrorLaunchTimeout = 702,
    cudaErrorAssert = 710,
    cudaErrorIllegalInstruction = 715,
    cudaErrorMisalignedAddress = 716,
    cudaErrorLaunchFailure = 719,
    cudaErrorNotSupported = 801,
    cudaErrorSystemDriverMismatch = 803,
    cudaErrorUnknown = 999
};
using cudaError_t = cudaError;

// Selects the member of cudaResourceDesc::res that is read; for an array resource only
// res.array.array is meaningful.
enum cudaResourceType : int {
    cudaResourceTypeArray = 0,
    cudaResourceTypeMipmappedArray = 1,
    cudaResourceTypeLinear = 2,
    cudaResourceTypePitch2D = 3
};

enum cudaTextureAddressMode : int {
    cudaAddressModeWrap = 0,
    cudaAddressModeClamp = 1,
    cudaAddressModeMirror = 2,
    cudaAddressModeBorder = 3
};

enum cudaTextureFilterMode : int { cudaFilterModePoint = 0, cudaFilterModeLinear = 1 };

enum cudaTextureReadMode : int { cudaReadModeElementType = 0, cudaReadModeNormalizedFloat = 1 };

enum cudaSurfaceBoundaryMode : int { cudaBoundaryModeZero = 0, cudaBoundaryModeClamp = 1, cudaBoundaryModeTrap = 2 };

enum cudaChannelFormatKind : int {
    cudaChannelFormatKindSigned = 0,
    cudaChannelFormatKindUnsigned = 1,
    cudaChannelFormatKindFloat = 2,
    cudaChannelFormatKindNone = 3
};

// cudaMemcpyDefault lets the runtime infer the direction from where the pointers live.
enum cudaMemcpyKind : int {
    cudaMemcpyHostToHost = 0,
    cudaMemcpyHostToDevice = 1,
    cudaMemcpyDeviceToHost = 2,
    cudaMemcpyDeviceToDevice = 3,
    cudaMemcpyDefault = 4
};

enum cudaMemoryType : int {
    cudaMemoryTypeUnregistered = 0,
    cudaMemoryTypeHost = 1,
    cudaMemoryTypeDevice = 2,
    cudaMemoryTypeManaged = 3
};

// Bit flags for mallocArray; an array needs cudaArraySurfaceLoadStore before a surface object can
// be created on it.
constexpr unsigned int cudaArrayDefault = 0x00;
constexpr unsigned int cudaArraySurfaceLoadStore = 0x02;

// Incomplete types: code only ever holds pointers to them, never their contents.
struct cudaArray;
using cudaArray_t = cudaArray*;
using cudaArray_const_t = const cudaArray*;

struct CUstream_st;
using cudaStream_t = CUstream_st*;

using cudaTextureObject_t = unsigned long long;
using cudaSurfaceObject_t = unsigned long long;

// Bit widths of up to four channels plus their kind; five 4-byte fields make the 20 bytes asserted
// below.
struct cudaChannelFormatDesc {
    int x, y, z, w;
    cudaChannelFormatKind f;
};

// The resType field is 4 bytes and is padded to 8 for the pointers. The union is as large as its
// 128-byte reserved member and spans offsets 8 to 136. Flags then end at 140, padded to 144. In
// pitch2D the 20-byte desc at 16 is followed by width at 40 and height at 48, which puts
// pitchInBytes at 56.
struct cudaResourceDesc {
    cudaResourceType resType;
    union {
        struct {
            cudaArray_t array;
        } array;
        struct {
            void* mipmap;
        } mipmap;
        struct {
            void* devPtr;
            cudaChannelFormatDesc desc;
            std::size_t sizeInBytes;
        } linear;
        struct {
            void* devPtr;
            cudaChannelFormatDesc desc;
            std::size_t width;
            std::size_t height;
            std::size_t pitchInBytes;
        } pitch2D;
        struct {
            int reserved[32];
        } reserved;
    } res;
    unsigned int flags;
};

// The fields run from addressMode's 12 bytes through seamlessCubemap at offset 68, giving 72 bytes
// with no padding, since every field is 4 bytes.
struct cudaTextureDesc {
    cudaTextureAddressMode addressMode[3];
    cudaTextureFilterMode filterMode;
    cudaTextureReadMode readMode;
    int sRGB;
    float borderColor[4];
    int normalizedCoords;
    unsigned int maxAnisotropy;
    cudaTextureFilterMode mipmapFilterMode;
    float mipmapLevelBias;
    float minMipmapLevelClamp;
    float maxMipmapLevelClamp;
    int disableTrilinearOptimization;
    int seamlessCubemap;
};

// With an 8-byte long, the size is 4+4+8+8+64 = 88 bytes, the value the assert below expects.
struct cudaPointerAttributes {
    cudaMemoryType type;
    int device;
    void* devicePointer;
    void* hostPointer;
    long reserved[8];
};

struct uint3 {
    unsigned int x, y, z;
};

// Unspecified dimensions default to 1, so dim3(16) is 16 by 1 by 1; the uint3 conversions let
// built-in index values and launch sizes convert both ways.
struct dim3 {
    unsigned int x, y, z;
    constexpr dim3(unsigned int vx = 1, unsigned int vy = 1, unsigned int vz = 1) : x(vx), y(vy), z(vz) {}
    constexpr dim3(uint3 v) : x(v.x), y(v.y), z(v.z) {}
    constexpr operator uint3() const { return uint3{x, y, z}; }
};

// These fail the build, not the run, if a struct's size or a field's offset drifts from the values
// above.
static_assert(sizeof(cudaChannelFormatDesc) == 20, "cudaChannelFormatDesc layout");
static_assert(sizeof(cudaResourceDesc) == 144 && alignof(cudaResourceDesc) == 8, "cudaResourceDesc layout");
static_assert(offsetof(cudaResourceDesc, res.pitch2D.pitchInBytes) == 56, "cudaResourceDesc layout");
static_assert(offsetof(cudaResourceDesc, flags) == 136, "cudaResourceDesc layout");
static_assert(sizeof(cudaTextureDesc) == 72, "cudaTextureDesc layout");
static_assert(sizeof(cudaPointerAttributes) == 88, "cudaPointerAttributes layout");

// The channel descriptor of four 32-bit float channels, the format of every image.
constexpr cudaChannelFormatDesc float4ChannelDesc()
{
    // 32 bits per channel, so 16 bytes per texel, as float4 holds.
    return {32, 32, 32, 32, cudaChannelFormatKindFloat};
}

// The CUDA runtime's non-template form, so calling code written for either header compiles
// unchanged.
inline cudaChannelFormatDesc cudaCreateChannelDesc(int x, int y, int z, int w, cudaChannelFormatKind f)
{
    return {x, y, z, w, f};
}

}  // namespace gpu
