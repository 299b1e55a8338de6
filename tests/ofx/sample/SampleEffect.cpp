/*
 * Implements the sample instance's actions, each starting with maybeThrow for its own point.
 * render checks that both images are float RGBA and hands them to InvertProcessor. isIdentity
 * records the received values and passes Source through while "enabled" is off. changedParam
 * routes presses of "bump" and "refresh" to edits that read each parameter at the change's time
 * and write it back. The Source and Output clips are fetched once in the constructor and reused by
 * every later action.
 */
#include "SampleEffect.h"

#include <cstdlib>
#include <fstream>
#include <memory>

#include "FailureInjection.h"
#include "InvertProcessor.h"
#include "ofx/Exceptions.h"

namespace sample {
namespace {

void requireFloatRGBA(const OFX::Image& image)
{
    // The processor casts each pixel to four floats, so any other depth or layout is refused here
    // with kOfxStatErrUnsupported.
    if (image.getPixelDepth() != OFX::eBitDepthFloat || image.getPixelComponents() != OFX::ePixelComponentRGBA) {
        throw OFX::Exception::Suite(kOfxStatErrUnsupported, "the sample renders float RGBA images only");
    }
}

}  // namespace

SampleEffect::SampleEffect(OfxImageEffectHandle handle)
    : OFX::ImageEffect(handle), source_(fetchClip("Source")), output_(fetchClip("Output"))
{
    maybeThrow("createInstance");
}

void SampleEffect::render(const OFX::RenderArguments& args)
{
    maybeThrow("render");
    // The unique_ptr releases the fetched image on every path, including the throws below.
    std::unique_ptr<OFX::Image> dst(output_->fetchImage(args.time));
    if (!dst) throw OFX::Exception::Suite(kOfxStatFailed, "no output image");
    requireFloatRGBA(*dst);
    // A disconnected Source leaves src null, and the processor then reads every source pixel as
    // transparent black.
    std::unique_ptr<OFX::Image> src(source_->isConnected() ? source_->fetchImage(args.time) : nullptr);
    if (src) requireFloatRGBA(*src);

    InvertProcessor processor(*this);
    processor.setDstImg(dst.get());
    processor.setSrcImg(src.get());
    // The amount is sampled at the render time, so an animated amount can differ per frame.
    processor.setAmount(fetchDoubleParam("amount")->getValueAtTime(args.time));
    processor.setRenderWindow(args.renderWindow);
    processor.setGPURenderArgs(args);
    processor.process();
}

bool SampleEffect::isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip, double& identityTime)
{
    maybeThrow("isIdentity");
    // Recording comes before the enabled check, so the file is written whether or not the effect
    // passes through.
    recordValues(args.time);
    if (fetchBooleanParam("enabled")->getValueAtTime(args.time)) return false;
    identityClip = source_;
    identityTime = args.time;
    return true;
}

void SampleEffect::changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName)
{
    maybeThrow("changedParam");
    // Only changes that did not come from the plug-in's own edits go on to bump or refresh.
    if (args.reason == OFX::eChangePluginEdit) return;
    if (paramName == "bump") bump(args.time);
    if (paramName == "refresh") refresh(args.time);
}

// Each kind is read at the change's time and written back transformed in
// a way that exposes swapped or lost components.
void SampleEffect::bump(double time)
{
    // The edit block groups every write below into one undoable step named "Bump".
    beginEditBlock("Bump");
    OFX::DoubleParam* amount = fetchDoubleParam("amount");
    amount->setValue(1.0 - amount->getValueAtTime(time));
    OFX::IntParam* count = fetchIntParam("count");
    count->setValue(count->getValueAtTime(time) + 1);
    OFX::BooleanParam* enabled = fetchBooleanParam("enabled");
    enabled->setValue(!enabled->getValueAtTime(time));
    OFX::ChoiceParam* mode = fetchChoiceParam("mode");
    // Wraps with the current option count: with the two described options, the default 1 becomes
    // 0.
    mode->setValue((mode->getValueAtTime(time) + 1) % mode->getNOptions());
    OFX::StringParam* title = fetchStringParam("title");
    title->setValue(title->getValueAtTime(time) + "!");
    OFX::StringParam* file = fetchStringParam("file");
    file->setValue(file->getValueAtTime(time) + ".bak");
    double r, g, b, a;
    OFX::RGBParam* tint = fetchRGBParam("tint");
    tint->getValueAtTime(time, r, g, b);
    // Rotates the components: the default tint (1, 0.9, 0.8) becomes (0.9, 0.8, 1), so a swapped
    // or dropped component shows in the result.
    tint->setValue(g, b, r);
    OFX::RGBAParam* tintAlpha = fetchRGBAParam("tintAlpha");
    tintAlpha->getValueAtTime(time, r, g, b, a);
    tintAlpha->setValue(g, b, a, r);
    OFX::Double2DParam* center = fetchDouble2DParam("center");
    const OfxPointD c = center->getValueAtTime(time);
    center->setValue(c.y, c.x);
    double x, y, z;
    OFX::Double3DParam* offset = fetchDouble3DParam("offset");
    offset->getValueAtTime(time, x, y, z);
    offset->setValue(y, z, x);
    // The curve is absent when the host offered no parametric suite. Otherwise the last point's
    // value is halved: the described last point (1, 1) becomes (1, 0.5).
    if (paramExists("curve")) {
        OFX::ParametricParam* curve = fetchParametricParam("curve");
        const int last = curve->getNControlPoints(0, time) - 1;
        if (last >= 0) {
            const std::pair<double, double> point = curve->getNthControlPoint(0, time, last);
            curve->setNthControlPoint(0, time, last, point.first, point.second * 0.5, false);
        }
    }
    endEditBlock();
}

void SampleEffect::refresh(double time)
{
    OFX::ChoiceParam* mode = fetchChoiceParam("mode");
    // Replaces the two described options with three, then selects index 2, which exists only after
    // the rebuild.
    mode->resetOptions();
    mode->appendOption("Clamp", "Clamp");
    mode->appendOption("Mirror", "Mirror");
    mode->appendOption("Wrap", "Wrap around");
    mode->setValue(2);
    if (source_->isConnected()) {
        const OfxRectD rod = source_->getRegionOfDefinition(time);
        // Width and height come from the region of definition, truncated to int: a 1920 by 1080
        // source gives "source 1920x1080".
        fetchStringParam("title")->setValue("source " + std::to_string(static_cast<int>(rod.x2 - rod.x1)) + "x" +
                                            std::to_string(static_cast<int>(rod.y2 - rod.y1)));
    }
    if (paramExists("curve"))
        fetchDoubleParam("amount")->setValue(fetchParametricParam("curve")->getValue(0, time, 0.5));
    sendMessage(OFX::Message::eMessageMessage, "sample.refresh", "Options refreshed");
}

void SampleEffect::recordValues(double time)
{
    const char* path = std::getenv("VITREL_SAMPLE_RECORD");
    if (!path) return;
    // Truncates on every call, so the file only ever holds the values from the latest IsIdentity.
    std::ofstream record(path, std::ios::trunc);
    double x, y, z, w;
    record << "amount " << fetchDoubleParam("amount")->getValueAtTime(time) << '\n';
    record << "count " << fetchIntParam("count")->getValueAtTime(time) << '\n';
    record << "enabled " << fetchBooleanParam("enabled")->getValueAtTime(time) << '\n';
    record << "mode " << fetchChoiceParam("mode")->getValueAtTime(time) << '\n';
    record << "title " << fetchStringParam("title")->getValueAtTime(time) << '\n';
    record << "file " << fetchStringParam("file")->getValueAtTime(time) << '\n';
    fetchRGBParam("tint")->getValueAtTime(time, x, y, z);
    record << "tint " << x << ' ' << y << ' ' << z << '\n';
    fetchRGBAParam("tintAlpha")->getValueAtTime(time, x, y, z, w);
    record << "tintAlpha " << x << ' ' << y << ' ' << z << ' ' << w << '\n';
    const OfxPointD center = fetchDouble2DParam("center")->getValueAtTime(time);
    record << "center " << center.x << ' ' << center.y << '\n';
    fetchDouble3DParam("offset")->getValueAtTime(time, x, y, z);
    record << "offset " << x << ' ' << y << ' ' << z << '\n';
}

}  // namespace sample
