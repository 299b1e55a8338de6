/*
 * Drives one effect instance through host actions, each sent by sendAction. sendAction counts
 * nesting depth and, after every action, reclaims images the plug-in did not release. When the
 * depth is back at zero, it also replays parameter edits the plug-in made as InstanceChanged
 * calls. User edits go through sendChange, which wraps the Begin, InstanceChanged and End bracket.
 * render chains clip preferences (asked once, and again after a clip change), region of
 * definition, IsIdentity and the sequence-render bracket. When the plug-in reports identity,
 * render copies the source window instead of rendering.
 */
#include "EffectInstance.h"

#include <algorithm>
#include <cstring>

#include "Host.h"
#include "HostError.h"
#include "Overlay.h"
#include "Plugin.h"
#include "PropertyCatalog.h"
#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace host {

namespace {

// Rounds of plug-in edits answered with further edits before the host gives up on a loop.
constexpr int kMaxEditRounds = 32;

// Ranks bit depths from shallowest to deepest; an empty or unrecognised depth ranks 0, so any
// known depth beats it when a maximum is picked.
int depthRank(const std::string& depth)
{
    if (depth == kOfxBitDepthByte) return 1;
    if (depth == kOfxBitDepthShort) return 2;
    if (depth == kOfxBitDepthHalf) return 3;
    if (depth == kOfxBitDepthFloat) return 4;
    return 0;
}

bool contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Bounding box of two rectangles; for example, {0,0,10,10} and {5,-2,20,8} give {0,-2,20,10}.
OfxRectD unite(const OfxRectD& a, const OfxRectD& b)
{
    return OfxRectD{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

}  // namespace

EffectInstance::EffectInstance(Plugin& plugin, const Effect& contextDescriptor)
    : Effect(plugin, Kind::Instance, contextDescriptor.context())
{
    // The descriptor's properties must be copied first, because this assignment replaces the whole
    // set and would drop anything the catalog call below adds.
    props() = contextDescriptor.props();
    PropertyCatalog::effectInstance(props(), context());
    // Points the instance back at the plug-in's global descriptor handle.
    props().setPointer(kOfxImageEffectPropPluginHandle, 0, plugin.descriptor().handle());
    // Each clip and parameter is rebuilt per instance from the descriptor's, owned by this
    // instance.
    for (const auto& clip : contextDescriptor.clips()) {
        addClip(std::make_unique<Clip>(*this, *clip));
    }
    for (const auto& param : contextDescriptor.params().params()) {
        params().add(std::make_unique<Param>(params(), *param));
    }
}

EffectInstance::~EffectInstance() = default;

std::string EffectInstance::target() const
{
    // Label stored with each action record: the context string after "instance ".
    return "instance " + context();
}

OfxStatus EffectInstance::create()
{
    return sendAction(kOfxActionCreateInstance);
}

void EffectInstance::destroy()
{
    // The overlay goes before its effect instance.
    overlay_.reset();
    // Sent after the overlay is gone; afterAction then discards pending plug-in edits instead of
    // delivering them to a destroyed instance.
    sendAction(kOfxActionDestroyInstance);
}

// Throws HostError rather than returning null, so each public value accessor fails loudly on an
// unknown name.
Param& EffectInstance::requireParam(const std::string& name) const
{
    Param* p = param(name);
    if (p == nullptr) {
        throw HostError("the instance has no parameter " + name);
    }
    return *p;
}

void EffectInstance::setValue(const std::string& param, const ParamValue& value)
{
    requireParam(param).setValue(value);
}

void EffectInstance::setValueAtTime(const std::string& param, double time, const ParamValue& value)
{
    requireParam(param).setValueAtTime(time, value);
}

ParamValue EffectInstance::value(const std::string& param, double time) const
{
    return requireParam(param).valueAt(time);
}

OfxStatus EffectInstance::sendAction(const char* action, PropertySet* inArgs, PropertySet* outArgs)
{
    // The depth is raised only for the duration of the call, so afterAction sees it already
    // lowered; only an outermost call, back at depth 0, goes on to deliver edits.
    ++actionDepth_;
    const OfxStatus status = plugin().callMain(action, handle(), inArgs ? inArgs->handle() : nullptr,
                                               outArgs ? outArgs->handle() : nullptr, this, target());
    --actionDepth_;
    afterAction(action);
    return status;
}

void EffectInstance::afterAction(const char* action)
{
    {
        // An image still held when an action returns is recorded as a violation, and the handles
        // are destroyed so none outlives the action.
        std::lock_guard<std::mutex> lock(imageMutex_);
        if (!images_.empty()) {
            host().recordViolation(std::to_string(images_.size()) + " image(s) not released before " + action +
                                   " returned");
            images_.clear();
        }
    }
    // Nested inside another action or change bracket: queued edits wait for the outer level.
    if (actionDepth_ > 0) {
        return;
    }
    // Edits made during Create or Destroy are dropped rather than reported as changes.
    if (std::strcmp(action, kOfxActionCreateInstance) == 0 || std::strcmp(action, kOfxActionDestroyInstance) == 0) {
        std::lock_guard<std::mutex> lock(editMutex_);
        pluginEdits_.clear();
        return;
    }
    deliverPluginEdits();
}

// Only queues the name; delivery happens after the current action, once the depth returns to zero.
void EffectInstance::notePluginEdit(const std::string& param)
{
    std::lock_guard<std::mutex> lock(editMutex_);
    pluginEdits_.push_back(param);
}

void EffectInstance::deliverPluginEdits()
{
    // Re-entry guard: each change sent below ends in sendChange, which at depth zero calls back
    // here. The outer loop picks up those new edits instead.
    if (delivering_) {
        return;
    }
    delivering_ = true;
    // Each round swaps the queue out under the lock and reports its edits. Edits the plug-in makes
    // while handling them fill the queue for the next round.
    for (int round = 0;; ++round) {
        std::vector<std::string> edits;
        {
            std::lock_guard<std::mutex> lock(editMutex_);
            edits.swap(pluginEdits_);
        }
        if (edits.empty()) {
            break;
        }
        // Checked only when edits remain: after 32 rounds that each caused another edit, the 33rd
        // swap records a violation, and the edits it took are not delivered.
        if (round == kMaxEditRounds) {
            host().recordViolation("parameter edits keep triggering each other; stopped after " +
                                   std::to_string(kMaxEditRounds) + " rounds");
            break;
        }
        for (const std::string& name : edits) {
            // Reported as plug-in edits at the current timeline position.
            sendChange(kOfxTypeParameter, name, kOfxChangePluginEdited, currentTime);
        }
    }
    delivering_ = false;
}

OfxStatus EffectInstance::sendChange(const char* type, const std::string& name, const char* reason, double time)
{
    // A change happens where the timeline stands.
    currentTime = time;
    // Edits the plug-in makes inside the bracket are reported once it is closed, not nested in it.
    ++actionDepth_;
    const OfxStatus status = sendChangeBracket(type, name, reason, time);
    --actionDepth_;
    // Only the outermost change delivers the edits queued during its bracket.
    if (actionDepth_ == 0) {
        deliverPluginEdits();
    }
    return status;
}

OfxStatus EffectInstance::sendChangeBracket(const char* type, const std::string& name, const char* reason, double time)
{
    // One argument set, carrying only the change reason, serves both Begin and End.
    PropertySet reasonArgs("instance-changed bracket arguments");
    reasonArgs.addString(kOfxPropChangeReason, 1, {reason});
    const OfxStatus begin = sendAction(kOfxActionBeginInstanceChanged, &reasonArgs);

    PropertySet inArgs("instance-changed arguments");
    inArgs.addString(kOfxPropType, 1, {type});
    inArgs.addString(kOfxPropName, 1, {name});
    inArgs.addString(kOfxPropChangeReason, 1, {reason});
    inArgs.addDouble(kOfxPropTime, 1, {time});
    // Instance changes are always reported at render scale 1.
    inArgs.addDouble(kOfxImageEffectPropRenderScale, 2, {1.0, 1.0});
    const OfxStatus changed = sendAction(kOfxActionInstanceChanged, &inArgs);

    const OfxStatus end = sendAction(kOfxActionEndInstanceChanged, &reasonArgs);
    // All three actions are always sent. The first failure in bracket order is returned, so a
    // failing Begin or End is reported even when InstanceChanged succeeded.
    for (OfxStatus status : {begin, changed, end}) {
        if (!succeeded(status)) {
            return status;
        }
    }
    return changed;
}

OfxStatus EffectInstance::changeParam(const std::string& param, const ParamValue& value, double time)
{
    // The value is stored at the given time before the plug-in hears of the change.
    requireParam(param).edit(time, value);
    return sendChange(kOfxTypeParameter, param, kOfxChangeUserEdited, time);
}

OfxStatus EffectInstance::pressButton(const std::string& param, double time)
{
    // Only checks that the name exists; a button press stores no value.
    requireParam(param);
    return sendChange(kOfxTypeParameter, param, kOfxChangeUserEdited, time);
}

OfxStatus EffectInstance::changeClip(const std::string& clipName, double time)
{
    if (clip(clipName) == nullptr) {
        throw HostError("the instance has no clip " + clipName);
    }
    // A clip change invalidates the negotiated preferences, so the next render asks for them
    // again.
    clipPreferencesKnown_ = false;
    return sendChange(kOfxTypeClip, clipName, kOfxChangeUserEdited, time);
}

OfxStatus EffectInstance::getClipPreferences()
{
    const std::vector<std::string> depths =
        plugin().descriptor().props().getStrings(kOfxImageEffectPropSupportedPixelDepths);
    // Every clip shares one depth: the deepest input's, or the plug-in's deepest when it lacks that one.
    std::string depth;
    // Starts from the plug-in's deepest supported depth; for example, a supported list of {Byte,
    // Float} gives Float.
    for (const std::string& d : depths) {
        if (depthRank(d) > depthRank(depth)) depth = d;
    }
    std::string deepestInput;
    bool anyRGBA = false;
    // Among connected inputs only, finds the deepest unmapped depth and whether any input delivers
    // RGBA.
    for (const auto& c : clips()) {
        if (c->name() != kOfxImageEffectOutputClipName && c->connected()) {
            const std::string d = c->props().getString(kOfxImageClipPropUnmappedPixelDepth);
            if (depthRank(d) > depthRank(deepestInput)) deepestInput = d;
            anyRGBA = anyRGBA || c->props().getString(kOfxImageClipPropUnmappedComponents) == kOfxImageComponentRGBA;
        }
    }
    // The inputs' depth wins only when the plug-in supports it. With {Byte, Float}, a Short input
    // leaves Float and a Byte input gives Byte.
    if (contains(depths, deepestInput)) {
        depth = deepestInput;
    }

    PropertySet outArgs("clip preferences");
    // Each clip defaults to the first components it supports, or RGBA when it lists none. An input
    // keeps its own components if they are supported. The output becomes RGBA when any input is
    // RGBA and the output supports RGBA.
    for (const auto& c : clips()) {
        const std::vector<std::string> supported = c->props().getStrings(kOfxImageEffectPropSupportedComponents);
        std::string components = supported.empty() ? std::string(kOfxImageComponentRGBA) : supported.front();
        const std::string own = c->props().getString(kOfxImageClipPropUnmappedComponents);
        if (c->name() == kOfxImageEffectOutputClipName) {
            if (anyRGBA && contains(supported, kOfxImageComponentRGBA)) components = kOfxImageComponentRGBA;
        } else if (contains(supported, own)) {
            components = own;
        }
        // Per-clip keys are the standard property name with the clip name appended.
        outArgs.addString(kOfxImageClipPropComponents + c->name(), 1, {components});
        outArgs.addString(kOfxImageClipPropDepth + c->name(), 1, {depth});
        outArgs.addDouble(kOfxImageClipPropPAR + c->name(), 1, {c->props().getDouble(kOfxImagePropPixelAspectRatio)});
    }
    outArgs.addDouble(kOfxImageEffectPropFrameRate, 1, {props().getDouble(kOfxImageEffectPropFrameRate)});
    outArgs.addString(kOfxImageClipPropFieldOrder, 1, {kOfxImageFieldNone});
    outArgs.addString(kOfxImageEffectPropPreMultiplication, 1, {kOfxImagePreMultiplied});
    outArgs.addInt(kOfxImageClipPropContinuousSamples, 1, {0});
    outArgs.addInt(kOfxImageEffectFrameVarying, 1, {0});

    // The plug-in may overwrite any of these pre-filled defaults in outArgs.
    const OfxStatus status = sendAction(kOfxImageEffectActionGetClipPreferences, nullptr, &outArgs);
    if (!succeeded(status)) {
        return status;
    }
    for (const auto& c : clips()) {
        // Unconnected inputs are skipped; the output clip takes the negotiated values whether or
        // not it is connected.
        if (!c->connected() && c->name() != kOfxImageEffectOutputClipName) {
            continue;
        }
        c->props().setString(kOfxImageEffectPropComponents, 0,
                             outArgs.getString(kOfxImageClipPropComponents + c->name()));
        c->props().setString(kOfxImageEffectPropPixelDepth, 0, outArgs.getString(kOfxImageClipPropDepth + c->name()));
        c->props().setDouble(kOfxImagePropPixelAspectRatio, 0, outArgs.getDouble(kOfxImageClipPropPAR + c->name()));
    }
    // Set only on success, so a failed negotiation is tried again at the next render.
    clipPreferencesKnown_ = true;
    return status;
}

OfxStatus EffectInstance::getRegionOfDefinition(double time, const OfxPointD& renderScale, OfxRectD* rod)
{
    // The default RoD: the source's in filters, the union of the connected mandatory inputs in general, else the project.
    const std::vector<double> size = props().getDoubles(kOfxImageEffectPropProjectSize);
    const std::vector<double> offset = props().getDoubles(kOfxImageEffectPropProjectOffset);
    // Project rectangle from offset and size; for example, offset (0,0) and size (1920,1080) give
    // {0,0,1920,1080}.
    OfxRectD project{offset[0], offset[1], offset[0] + size[0], offset[1] + size[1]};
    OfxRectD fallback = project;
    bool haveInput = false;
    for (const auto& c : clips()) {
        // The simple source clip always counts; in the general context, every mandatory clip
        // counts too.
        const bool counts = c->name() == kOfxImageEffectSimpleSourceClipName ||
                            (context() == kOfxImageEffectContextGeneral && !c->isOptional());
        if (c->name() != kOfxImageEffectOutputClipName && counts && c->connected()) {
            const OfxRectD r = c->regionOfDefinition(time);
            // The first counted input replaces the project rectangle instead of being united with
            // it, so the project only remains when no counted input is connected.
            fallback = haveInput ? unite(fallback, r) : r;
            haveInput = true;
        }
    }

    PropertySet inArgs("region-of-definition arguments");
    inArgs.addDouble(kOfxPropTime, 1, {time});
    inArgs.addDouble(kOfxImageEffectPropRenderScale, 2, {renderScale.x, renderScale.y});
    PropertySet outArgs("region-of-definition results");
    // Pre-filled with the fallback, which the plug-in may overwrite.
    outArgs.addDouble(kOfxImageEffectPropRegionOfDefinition, 4, {fallback.x1, fallback.y1, fallback.x2, fallback.y2});
    const OfxStatus status = sendAction(kOfxImageEffectActionGetRegionOfDefinition, &inArgs, &outArgs);
    // The plug-in's rectangle is used only on kOfxStatOK; any other status yields the fallback.
    if (rod != nullptr) {
        const std::vector<double> r = outArgs.getDoubles(kOfxImageEffectPropRegionOfDefinition);
        *rod = status == kOfxStatOK ? OfxRectD{r[0], r[1], r[2], r[3]} : fallback;
    }
    return status;
}

namespace {

OfxRectI windowFor(const RenderRequest& request, Clip* output, double time)
{
    // A requested window is used only when it has positive width and height. {0,0,0,0} fails this
    // test, so it falls through to the output image's bounds, or to an empty rectangle when there
    // is no output image.
    if (request.window.x2 > request.window.x1 && request.window.y2 > request.window.y1) {
        return request.window;
    }
    if (output != nullptr) {
        if (std::shared_ptr<Image> image = output->imageAt(time)) {
            return image->bounds();
        }
    }
    return OfxRectI{0, 0, 0, 0};
}

// The frame IsIdentity and Render are both asked about.
void addFrameArguments(PropertySet& args, const RenderRequest& request, const OfxRectI& window)
{
    args.addDouble(kOfxPropTime, 1, {request.time});
    args.addString(kOfxImageEffectPropFieldToRender, 1, {request.field});
    args.addInt(kOfxImageEffectPropRenderWindow, 4, {window.x1, window.y1, window.x2, window.y2});
    args.addDouble(kOfxImageEffectPropRenderScale, 2, {request.renderScale.x, request.renderScale.y});
}

void addGpuArguments(PropertySet& args, const RenderRequest& request, const HostConfig& config)
{
    // When this flag is false, no GPU property is sent. Otherwise OpenGL, OpenCL and Metal are
    // always reported off, and a CUDA stream is added only when CUDA is enabled and a stream is
    // given.
    if (!request.sendGpuArguments) {
        return;
    }
    args.addString(kOfxImageEffectPropCudaRenderSupported, 1, {config.cudaRenderSupported});
    args.addInt(kOfxImageEffectPropCudaEnabled, 1, {request.cudaEnabled ? 1 : 0});
    if (request.cudaEnabled && request.cudaStream != nullptr) {
        args.addPointer(kOfxImageEffectPropCudaStream, 1, {request.cudaStream});
    }
    args.addInt(kOfxImageEffectPropOpenGLEnabled, 1, {0});
    args.addInt(kOfxImageEffectPropOpenCLEnabled, 1, {0});
    args.addInt(kOfxImageEffectPropMetalEnabled, 1, {0});
}

void copyWindow(const Image& from, Image& to, const OfxRectI& window)
{
    // Rows are copied as raw bytes, so nothing is copied unless depth and components match.
    if (from.pixelDepth() != to.pixelDepth() || from.components() != to.components()) {
        return;
    }
    // The window is clipped to both images. For example, window {0,0,100,100}, source {10,0,50,80}
    // and output {0,0,64,64} copy x 10..50 and y 0..64.
    const int x1 = std::max({window.x1, from.bounds().x1, to.bounds().x1});
    const int x2 = std::min({window.x2, from.bounds().x2, to.bounds().x2});
    const int y1 = std::max({window.y1, from.bounds().y1, to.bounds().y1});
    const int y2 = std::min({window.y2, from.bounds().y2, to.bounds().y2});
    // The x1 < x2 test skips every row when the clipped width is empty.
    for (int y = y1; y < y2 && x1 < x2; ++y) {
        std::memcpy(to.pixelAddress(x1, y), from.pixelAddress(x1, y),
                    static_cast<size_t>((x2 - x1) * from.bytesPerPixel()));
    }
}

}  // namespace

IdentityResult EffectInstance::isIdentity(const RenderRequest& request)
{
    const OfxRectI window = windowFor(request, clip(kOfxImageEffectOutputClipName), request.time);
    PropertySet inArgs("is-identity arguments");
    addFrameArguments(inArgs, request, window);
    PropertySet outArgs("is-identity results");
    // Defaults the plug-in may overwrite; they are read back only when it replies kOfxStatOK.
    outArgs.addString(kOfxPropName, 1, {""});
    outArgs.addDouble(kOfxPropTime, 1, {request.time});

    IdentityResult result;
    result.status = sendAction(kOfxImageEffectActionIsIdentity, &inArgs, &outArgs);
    if (result.status == kOfxStatOK) {
        result.identity = true;
        result.clip = outArgs.getString(kOfxPropName);
        result.time = outArgs.getDouble(kOfxPropTime);
        // An identity naming an unknown clip is recorded as a violation but still reported as
        // identity; render then finds no source and copies nothing.
        if (clip(result.clip) == nullptr) {
            host().recordViolation("IsIdentity named no existing clip ('" + result.clip + "')");
        }
    }
    return result;
}

RenderResult EffectInstance::render(const RenderRequest& request)
{
    RenderResult result;
    // Negotiated on the first render, and again after changeClip or a failed negotiation clears
    // the flag.
    if (!clipPreferencesKnown_) {
        result.status = getClipPreferences();
        if (!succeeded(result.status)) return result;
    }
    // Only the status matters here; the rectangle is not kept.
    result.status = getRegionOfDefinition(request.time, request.renderScale, nullptr);
    if (!succeeded(result.status)) return result;

    Clip* output = clip(kOfxImageEffectOutputClipName);
    // Fetched before any action, so the guard check after rendering inspects this same image.
    const std::shared_ptr<Image> outputImage = output ? output->imageAt(request.time) : nullptr;
    const OfxRectI window = windowFor(request, output, request.time);

    const IdentityResult identity = isIdentity(request);
    // The identity answer is checked before the status: identity skips the whole sequence bracket
    // and copies the source window into the output instead.
    if (identity.identity) {
        result.status = kOfxStatOK;
        result.identity = true;
        result.identityClip = identity.clip;
        result.identityTime = identity.time;
        Clip* source = clip(identity.clip);
        std::shared_ptr<Image> sourceImage = source ? source->imageAt(identity.time) : nullptr;
        if (sourceImage && outputImage) {
            copyWindow(*sourceImage, *outputImage, window);
        }
        return result;
    }
    if (!succeeded(identity.status)) {
        result.status = identity.status;
        return result;
    }

    // Images acquired while this render runs carry its render scale.
    renderScale_ = request.renderScale;
    PropertySet sequenceArgs("sequence-render arguments");
    // A one-frame sequence at the requested time.
    sequenceArgs.addDouble(kOfxImageEffectPropFrameRange, 2, {request.time, request.time});
    sequenceArgs.addDouble(kOfxImageEffectPropFrameStep, 1, {1.0});
    sequenceArgs.addInt(kOfxPropIsInteractive, 1, {request.interactive ? 1 : 0});
    sequenceArgs.addDouble(kOfxImageEffectPropRenderScale, 2, {request.renderScale.x, request.renderScale.y});
    sequenceArgs.addInt(kOfxImageEffectPropSequentialRenderStatus, 1, {request.sequentialRender ? 1 : 0});
    sequenceArgs.addInt(kOfxImageEffectPropInteractiveRenderStatus, 1, {request.interactive ? 1 : 0});
    addGpuArguments(sequenceArgs, request, host().config());
    const OfxStatus begin = sendAction(kOfxImageEffectActionBeginSequenceRender, &sequenceArgs);
    if (!succeeded(begin)) {
        result.status = begin;
        return result;
    }

    PropertySet renderArgs("render arguments");
    addFrameArguments(renderArgs, request, window);
    renderArgs.addInt(kOfxImageEffectPropSequentialRenderStatus, 1, {request.sequentialRender ? 1 : 0});
    renderArgs.addInt(kOfxImageEffectPropInteractiveRenderStatus, 1, {request.interactive ? 1 : 0});
    renderArgs.addInt(kOfxImageEffectPropRenderQualityDraft, 1, {request.draft ? 1 : 0});
    addGpuArguments(renderArgs, request, host().config());
    result.status = sendAction(kOfxImageEffectActionRender, &renderArgs);
    // The violation is recorded, but the status is still returned unchanged.
    if (result.status == kOfxStatReplyDefault) {
        host().recordViolation("Render answered kOfxStatReplyDefault; it must be trapped");
    }

    // Sent even when Render failed, to close the Begin that succeeded. Its failure replaces the
    // result only when Render returned kOfxStatOK.
    const OfxStatus end = sendAction(kOfxImageEffectActionEndSequenceRender, &sequenceArgs);
    if (result.status == kOfxStatOK && !succeeded(end)) {
        result.status = end;
    }
    // Checked after the bracket closes, so stray writes made during Render are recorded as a
    // violation.
    if (outputImage && !outputImage->guardsIntact()) {
        host().recordViolation("the render wrote outside the output image's rows");
    }
    return result;
}

Overlay* EffectInstance::overlay()
{
    // Tried only once: if the plug-in has no overlay or the overlay fails to create, later calls
    // return nullptr without trying again.
    if (!overlayTried_) {
        overlayTried_ = true;
        bool drawSuite = false;
        if (OfxPluginEntryPoint* entry = plugin().overlayEntry(&drawSuite)) {
            auto overlay = std::make_unique<Overlay>(*this, entry, drawSuite);
            // The overlay is kept only when its creation succeeded; otherwise it is destroyed at
            // the end of this block.
            if (succeeded(overlay->createStatus())) {
                overlay_ = std::move(overlay);
            }
        }
    }
    return overlay_.get();
}

ImageHandle* EffectInstance::acquireImage(Clip& c, double time)
{
    // Returns nullptr when the clip has no image at that time. Otherwise the handle is owned by
    // images_ until releaseImage, or until the current action returns.
    std::shared_ptr<Image> image = c.imageAt(time);
    if (!image) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(imageMutex_);
    images_.push_back(std::make_unique<ImageHandle>(*this, std::move(image), renderScale_));
    return images_.back().get();
}

bool EffectInstance::releaseImage(PropertySet* image)
{
    std::lock_guard<std::mutex> lock(imageMutex_);
    // Returns false for a handle this instance does not hold, including one already released or
    // cleared after an action.
    for (auto it = images_.begin(); it != images_.end(); ++it) {
        if (it->get() == image) {
            images_.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace host
}  // namespace vitrel
