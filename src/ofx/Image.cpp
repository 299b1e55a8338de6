#include "ofx/Image.h"

#include <cstddef>
#include <cstdint>

#include "ofx/Exceptions.h"
#include "ofx/Suites.h"

namespace OFX {
namespace {

OfxRectI readRect(const PropertySet& props, const char* name)
{
    OfxRectI r;
    r.x1 = props.getInt(name, 0);
    r.y1 = props.getInt(name, 1);
    r.x2 = props.getInt(name, 2);
    r.y2 = props.getInt(name, 3);
    return r;
}

}  // namespace

Image::Image(OfxPropertySetHandle handle) : props_(handle)
{
    // Release the handle if reading the properties fails: the destructor
    // does not run for a constructor that throws.
    try {
        data_ = props_.getPointer(kOfxImagePropData);
        rowBytes_ = props_.getInt(kOfxImagePropRowBytes);
        bounds_ = readRect(props_, kOfxImagePropBounds);
        // A host that leaves out the image's region of definition gets its bounds instead.
        int rodValues = 0;
        const bool hasRod = Private::propertySuite().propGetDimension(handle, kOfxImagePropRegionOfDefinition,
                                                                      &rodValues) == kOfxStatOK &&
                            rodValues == 4;
        rod_ = hasRod ? readRect(props_, kOfxImagePropRegionOfDefinition) : bounds_;
        depth_ = bitDepthFromString(props_.getString(kOfxImageEffectPropPixelDepth));
        components_ = pixelComponentFromString(props_.getString(kOfxImageEffectPropComponents));
        premultiplication_ = preMultiplicationFromString(props_.getStringOr(kOfxImageEffectPropPreMultiplication, ""));
        pixelAspectRatio_ = props_.getDoubleOr(kOfxImagePropPixelAspectRatio, 1.0);
        renderScale_.x = props_.getDoubleOr(kOfxImageEffectPropRenderScale, 1.0, 0);
        renderScale_.y = props_.getDoubleOr(kOfxImageEffectPropRenderScale, 1.0, 1);
        field_ = fieldFromString(props_.getStringOr(kOfxImagePropField, ""));
        // Rows that overlap would make every pixel loop read and write out
        // of place; refuse such an image instead.
        // In 64 bits: a host's bounds may span more than an int can hold.
        const long long rowSpan = (static_cast<long long>(bounds_.x2) - bounds_.x1) * getPixelBytes();
        const long long stride = rowBytes_ < 0 ? -static_cast<long long>(rowBytes_) : rowBytes_;
        if (data_ && static_cast<long long>(bounds_.y2) - bounds_.y1 > 1 && stride < rowSpan) {
            throw Exception::Suite(kOfxStatErrImageFormat, "image row bytes " + std::to_string(rowBytes_) +
                                                               " are smaller than a row of " + std::to_string(rowSpan) +
                                                               " bytes");
        }
    } catch (...) {
        Private::imageEffectSuite().clipReleaseImage(handle);
        throw;
    }
}

Image::~Image()
{
    const OfxImageEffectSuiteV1* suite = Private::suites().imageEffect;
    if (suite && props_.isValid()) suite->clipReleaseImage(props_.getHandle());
}

std::string Image::getUniqueIdentifier() const
{
    return props_.getStringOr(kOfxImagePropUniqueIdentifier, "");
}

void* Image::getPixelAddress(int x, int y) const
{
    if (!data_ || x < bounds_.x1 || x >= bounds_.x2 || y < bounds_.y1 || y >= bounds_.y2) return nullptr;
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(y - bounds_.y1) * rowBytes_ +
                                  static_cast<std::ptrdiff_t>(x - bounds_.x1) * getPixelBytes();
    return static_cast<unsigned char*>(data_) + offset;
}

}  // namespace OFX
