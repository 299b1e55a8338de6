/*
 * Stores an image as one guarded byte block and converts its pixels to and from floats. The
 * constructor lays out a guard area, the pixel rows with their padding, and a second guard area,
 * fills everything with the guard pattern and then zeroes only the pixel bytes. offsetOf maps a
 * pixel to its byte offset for either row order, pixel and setPixel convert through component and
 * setComponent, and guardsIntact later checks that the pattern survived.
 */
#include "Image.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "ofx/api/ofx_image_effect.h"

namespace vitrel {
namespace host {

namespace {

// 512: the first row then starts as aligned as GPU memory is, so device images can be wrapped in textures.
constexpr size_t kGuardBytes = 512;
constexpr unsigned char kGuardValue = 0xA5;

int componentCountOf(const std::string& components)
{
    if (components == kOfxImageComponentRGBA) return 4;
    if (components == kOfxImageComponentRGB) return 3;
    if (components == kOfxImageComponentAlpha) return 1;
    throw std::invalid_argument("unsupported image components: " + components);
}

int bytesPerComponentOf(const std::string& depth)
{
    if (depth == kOfxBitDepthByte) return 1;
    if (depth == kOfxBitDepthShort || depth == kOfxBitDepthHalf) return 2;
    if (depth == kOfxBitDepthFloat) return 4;
    throw std::invalid_argument("unsupported pixel depth: " + depth);
}

float clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// Decodes an IEEE half: exponent 0 gives subnormals mantissa*2^-24, exponent 31 gives infinity or
// NaN, and the rest give (mantissa+1024)*2^(exponent-25); exponent 15 with mantissa 0 gives
// 1024*2^-10 = 1.0.
float halfToFloat(std::uint16_t h)
{
    const int sign = (h >> 15) & 1;
    const int exponent = (h >> 10) & 0x1f;
    const int mantissa = h & 0x3ff;
    float value;
    if (exponent == 0) {
        value = std::ldexp(static_cast<float>(mantissa), -24);
    } else if (exponent == 31) {
        value = mantissa ? NAN : INFINITY;
    } else {
        value = std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
    }
    return sign ? -value : value;
}

std::uint16_t floatToHalf(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    const std::uint16_t sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000);
    const float magnitude = std::fabs(f);
    // NaN keeps its sign and becomes a half NaN; magnitudes from 65520 up lie at or past the
    // midpoint above the largest finite half 65504, so they round to infinity.
    if (std::isnan(f)) return static_cast<std::uint16_t>(sign | 0x7e00);
    if (magnitude >= 65520.0f) return static_cast<std::uint16_t>(sign | 0x7c00);
    // Below 2^-14 the result is a subnormal whose mantissa counts units of 2^-24; 2^-20 gives 16.
    if (magnitude < std::ldexp(1.0f, -14)) {
        return static_cast<std::uint16_t>(sign |
                                          static_cast<std::uint16_t>(std::lrint(magnitude * std::ldexp(1.0f, 24))));
    }
    int exponent;
    const float fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent, fraction in [0.5, 1)
    // For 1.5, frexp gives 0.75 and 1, so mantissa = (1.5-1)*1024 = 512 and biased = 15, giving
    // 15<<10 | 512.
    long mantissa = std::lrint((fraction * 2.0f - 1.0f) * 1024.0f);
    int biased = exponent - 1 + 15;
    // Rounding up to 1024 overflows the 10-bit mantissa, so it carries into the exponent; a carry
    // that reaches 31 becomes infinity below.
    if (mantissa == 1024) {
        mantissa = 0;
        ++biased;
    }
    if (biased >= 31) return static_cast<std::uint16_t>(sign | 0x7c00);
    return static_cast<std::uint16_t>(sign | (biased << 10) | mantissa);
}

}  // namespace

Image::Image(const OfxRectI& bounds, std::string components, std::string pixelDepth, const ImageLayout& layout)
    : bounds_(bounds), components_(std::move(components)), pixelDepth_(std::move(pixelDepth))
{
    if (bounds.x2 < bounds.x1 || bounds.y2 < bounds.y1) {
        throw std::invalid_argument("image bounds are inverted");
    }
    if (layout.rowPaddingBytes < 0) {
        throw std::invalid_argument("row padding cannot be negative");
    }
    componentCount_ = componentCountOf(components_);
    bytesPerComponent_ = bytesPerComponentOf(pixelDepth_);
    // With 10 RGBA float pixels and 8 bytes of padding, rowSize is 168; rowBytes_ keeps the sign,
    // while the storage size uses the magnitude.
    const int rowSize = width() * bytesPerPixel() + layout.rowPaddingBytes;
    rowBytes_ = layout.negativeRowBytes ? -rowSize : rowSize;
    storageSize_ = 2 * kGuardBytes + static_cast<size_t>(rowSize) * static_cast<size_t>(height());
    if (layout.memory) {
        PixelMemory* memory = layout.memory;
        auto* block = static_cast<unsigned char*>(memory->allocate(storageSize_));
        if (!block) throw std::runtime_error("the image memory could not be allocated");
        storage_ = {block, [memory](unsigned char* p) { memory->release(p); }};
    } else {
        storage_ = {new unsigned char[storageSize_], [](unsigned char* p) { delete[] p; }};
    }
    std::memset(storage_.get(), kGuardValue, storageSize_);
    // Pixels start cleared; padding keeps the guard pattern so stray writes there show too.
    for (int y = bounds_.y1; y < bounds_.y2; ++y) {
        std::memset(pixelAddress(bounds_.x1, y), 0, static_cast<size_t>(width() * bytesPerPixel()));
    }
    regionOfDefinition = bounds_;
}

size_t Image::offsetOf(int x, int y) const
{
    if (x < bounds_.x1 || x >= bounds_.x2 || y < bounds_.y1 || y >= bounds_.y2) {
        throw std::out_of_range("pixel outside the image bounds");
    }
    const size_t rowSize = static_cast<size_t>(std::abs(rowBytes_));
    // With negative row bytes the bottom row sits last in memory.
    const size_t row = rowBytes_ >= 0 ? static_cast<size_t>(y - bounds_.y1) : static_cast<size_t>(bounds_.y2 - 1 - y);
    // With bounds y 0..4, y 0 is memory row 0 for positive row bytes but memory row 3 for negative
    // ones, so data() plus (y-y1)*rowBytes reaches every row either way.
    return kGuardBytes + row * rowSize + static_cast<size_t>(x - bounds_.x1) * static_cast<size_t>(bytesPerPixel());
}

void* Image::pixelAddress(int x, int y)
{
    // An empty image has no valid pixel, so data() gets the first byte after the leading guard
    // here instead of an out_of_range exception.
    if (width() == 0 || height() == 0) {
        return storage_.get() + kGuardBytes;
    }
    return storage_.get() + offsetOf(x, y);
}

const void* Image::pixelAddress(int x, int y) const
{
    return const_cast<Image*>(this)->pixelAddress(x, y);
}

float Image::component(const unsigned char* at) const
{
    // Bytes divide by 255, shorts by 65535, halves are decoded, and 4-byte components are read as
    // floats unchanged.
    switch (bytesPerComponent_) {
    case 1: return static_cast<float>(*at) / 255.0f;
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, at, sizeof v);
        return pixelDepth_ == kOfxBitDepthHalf ? halfToFloat(v) : static_cast<float>(v) / 65535.0f;
    }
    default: {
        float v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    }
}

void Image::setComponent(unsigned char* at, float value)
{
    switch (bytesPerComponent_) {
    // Integer depths clamp to 0..1 and round to nearest, so 0.5 as a byte gives lrint(127.5) =
    // 128; half and float store values outside 0..1 unclamped.
    case 1: *at = static_cast<unsigned char>(std::lrint(clamp01(value) * 255.0f)); break;
    case 2: {
        std::uint16_t v;
        if (pixelDepth_ == kOfxBitDepthHalf) {
            v = floatToHalf(value);
        } else {
            v = static_cast<std::uint16_t>(std::lrint(clamp01(value) * 65535.0f));
        }
        std::memcpy(at, &v, sizeof v);
        break;
    }
    default: std::memcpy(at, &value, sizeof value); break;
    }
}

std::array<float, 4> Image::pixel(int x, int y) const
{
    const auto* at = static_cast<const unsigned char*>(pixelAddress(x, y));
    std::array<float, 4> rgba{0.0f, 0.0f, 0.0f, 1.0f};
    // Alpha-only images read as black with that alpha; RGB images keep the initial alpha of 1.
    if (componentCount_ == 1) {
        rgba = {0.0f, 0.0f, 0.0f, component(at)};
    } else {
        for (int c = 0; c < componentCount_; ++c) {
            rgba[static_cast<size_t>(c)] = component(at + c * bytesPerComponent_);
        }
    }
    return rgba;
}

void Image::setPixel(int x, int y, const std::array<float, 4>& value)
{
    auto* at = static_cast<unsigned char*>(pixelAddress(x, y));
    if (componentCount_ == 1) {
        setComponent(at, value[3]);
        return;
    }
    for (int c = 0; c < componentCount_; ++c) {
        setComponent(at + c * bytesPerComponent_, value[static_cast<size_t>(c)]);
    }
}

void Image::fill(const std::array<float, 4>& value)
{
    for (int y = bounds_.y1; y < bounds_.y2; ++y) {
        for (int x = bounds_.x1; x < bounds_.x2; ++x) {
            setPixel(x, y, value);
        }
    }
}

bool Image::guardsIntact() const
{
    const size_t rowSize = static_cast<size_t>(std::abs(rowBytes_));
    const size_t used = static_cast<size_t>(width() * bytesPerPixel());
    // Checks both guard areas from their outer ends, then the padding of each row past its used
    // bytes; rows are walked in memory order, so the same loop serves negative row bytes.
    for (size_t i = 0; i < kGuardBytes; ++i) {
        if (storage_[i] != kGuardValue || storage_[storageSize_ - 1 - i] != kGuardValue) {
            return false;
        }
    }
    for (int row = 0; row < height(); ++row) {
        const size_t start = kGuardBytes + static_cast<size_t>(row) * rowSize;
        for (size_t i = used; i < rowSize; ++i) {
            if (storage_[start + i] != kGuardValue) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace host
}  // namespace vitrel
