// The render command. Everything that can be checked before the first
// frame is checked first (plug-in, context, clip and parameter names,
// values, output format and depth, output folders, and without
// --keep-going every input file), so a bad request writes nothing.

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <sstream>

#include "AtomicFile.h"
#include "BundleSession.h"
#include "Commands.h"
#include "CudaDevice.h"
#include "DemoFrame.h"
#include "FramePattern.h"
#include "FrameRenderer.h"
#include "ImageFile.h"
#include "ParamValueText.h"
#include "Progress.h"
#include "host/Effect.h"
#include "host/Plugin.h"
#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace tools {
namespace {

using Values = std::vector<std::pair<std::string, host::ParamValue>>;

// The exact clip name that makeDemoPictures feeds with the demo height map, when the effect
// defines such a clip.
const char kHeightMapClip[] = "HeightMap";

// Builds the comma-separated list used in error messages, e.g. {"Source", "Mask"} gives "Source,
// Mask", and an empty list reads "none".
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

// A context the user asked for must be one the plug-in offers, or the request fails as bad usage.
// Without a wish, filter is tried before general, so a plug-in offering both renders in the filter
// context.
std::string chooseContext(host::Plugin& plugin, const std::string& wanted)
{
    const std::vector<std::string> contexts = plugin.contexts();
    auto offered = [&](const std::string& context) {
        return std::find(contexts.begin(), contexts.end(), context) != contexts.end();
    };
    if (!wanted.empty()) {
        if (offered(wanted)) return wanted;
        throw ToolError(kExitUsage,
                        plugin.identifier() + " has no context " + wanted + " (it has " + joined(contexts) + ")");
    }
    for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
        if (offered(context)) return context;
    }
    throw ToolError(kExitUsage, plugin.identifier() + " offers neither the filter nor the general context");
}

// A host enables CUDA only for effects that said they render through it.
void requireCudaSupport(host::Plugin& plugin)
{
    // Only the exact strings "true" and "needed" pass, and anything else fails with kExitFailed
    // rather than as a usage error.
    const std::string support = plugin.descriptor().props().getString(kOfxImageEffectPropCudaRenderSupported);
    if (support != "true" && support != "needed") {
        throw ToolError(kExitFailed, "--cuda: " + plugin.identifier() + " does not render through CUDA");
    }
}

// The effect's input clips in the order it defined them; the first is its Source.
std::vector<std::string> inputClips(const host::Effect& effect)
{
    // Every clip except the output clip, in definition order. sourceOf and makeDemoPictures rely
    // on this order to treat the first entry as the Source.
    std::vector<std::string> inputs;
    for (const auto& clip : effect.clips()) {
        if (clip->name() != kOfxImageEffectOutputClipName) inputs.push_back(clip->name());
    }
    return inputs;
}

void checkInputs(const std::vector<std::string>& clips, const RenderOptions& options)
{
    // Each --input must name one of these clips, so a misspelt clip fails with the list of valid
    // names before any image is read.
    for (const auto& input : options.inputs) {
        if (std::find(clips.begin(), clips.end(), input.first) == clips.end()) {
            throw ToolError(kExitUsage, "no input clip '" + input.first + "' (input clips: " + joined(clips) + ")");
        }
    }
}

// Keeps the order of options.values. An unknown name, or a parameter that holds no value, fails as
// bad usage before parseParamValue sees the text.
Values parseValues(const host::Effect& effect, const RenderOptions& options)
{
    Values values;
    for (const auto& value : options.values) {
        const host::Param* param = effect.param(value.first);
        if (!param) throw ToolError(kExitUsage, "no parameter '" + value.first + "'");
        if (!param->hasValue()) {
            throw ToolError(kExitUsage, "parameter '" + value.first + "' (" + param->type() + ") has no value to set");
        }
        values.emplace_back(value.first, parseParamValue(*param, value.second));
    }
    return values;
}

// The frame number is the time truncated by static_cast<int>, so time 12.7 expands as frame 12. A
// name without a pattern is the same file for every frame.
std::string fileFor(const std::string& name, double time)
{
    return hasFramePattern(name) ? expandFramePattern(name, static_cast<int>(time)) : name;
}

// Each time is expanded on its own, because a pattern may place frames in different folders. A
// missing folder, or a path that is not a directory, fails with kExitImageFile before any frame is
// rendered.
void checkOutputFolders(const RenderOptions& options)
{
    for (double time : options.times) {
        const std::string file = fileFor(options.output, time);
        struct stat info;
        if (::stat(folderOf(file).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            throw ToolError(kExitImageFile,
                            "cannot write " + file + ": the folder " + folderOf(file) + " does not exist");
        }
    }
}

// Every input of every frame must already exist as a regular file. runRender calls this only
// without --keep-going, so with that option a missing file fails just its own frame later.
void checkInputFiles(const RenderOptions& options)
{
    for (double time : options.times) {
        for (const auto& input : options.inputs) {
            const std::string file = fileFor(input.second, time);
            struct stat info;
            if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
                throw ToolError(kExitImageFile, "cannot read " + file + ": no such image file");
            }
        }
    }
}

// Renders the frames of one request; the checks of the request are done.
class SequenceRender {
public:
    // Stores references to options and clips, so both must outlive this object. runRender keeps
    // them as locals for the whole loop, and the demo pictures are made once here rather than per
    // frame.
    SequenceRender(host::Plugin& plugin, const std::string& context, const std::vector<std::string>& clips,
                   const Values& values, const RenderOptions& options, const OutputFormat& format, gpu::Runtime* device)
        : options_(options), clips_(clips), format_(format), renderer_(plugin, context, values, device)
    {
        if (options.demo) makeDemoPictures();
    }

    // Renders and writes the frame at `time`; throws ToolError.
    std::string renderFrame(double time)
    {
        // Starts from the demo pictures, so an explicit --input for the same clip replaces the
        // demo picture for that clip.
        std::map<std::string, const Picture*> inputs = demo_;
        std::vector<Picture> frameOwned;
        // inputs stores pointers into frameOwned, so a reallocation during push_back would leave
        // them dangling. Reserving one slot per input means push_back never reallocates.
        frameOwned.reserve(options_.inputs.size());
        for (const auto& input : options_.inputs) {
            if (hasFramePattern(input.second)) {
                frameOwned.push_back(readPicture(fileFor(input.second, time)));
                inputs[input.first] = &frameOwned.back();
            } else {
                inputs[input.first] = &still(input.second);
            }
        }
        const Picture& source = sourceOf(inputs);
        // The output size comes from the Source picture, never from options width or height.
        const Picture output = renderer_.render(time, inputs, source.width, source.height);
        const std::string file = fileFor(options_.output, time);
        // The source picture's depth is passed in so chooseDepth has the input's depth to work
        // with when it picks the output depth.
        writePicture(file, output, chooseDepth(file, format_, options_.depth, source.depth));
        return file;
    }

private:
    // The demo picture feeds the Source, the demo height map a clip named "HeightMap".
    void makeDemoPictures()
    {
        const int width = options_.width;
        const int height = options_.height;
        // Demo pictures take their size from the options, since no input image sets it.
        demoSource_ = Picture(width, height, demo::makeSourcePicture(width, height));
        demoHeightMap_ = Picture(width, height, demo::makeHeightMap(width, height));
        // The first input clip is the Source, so it gets the demo source picture.
        if (!clips_.empty()) demo_[clips_.front()] = &demoSource_;
        if (std::find(clips_.begin(), clips_.end(), kHeightMapClip) != clips_.end()) {
            demo_[kHeightMapClip] = &demoHeightMap_;
        }
    }

    // An input without a frame pattern is one picture for every frame, read once.
    const Picture& still(const std::string& file)
    {
        // Caches by file name. std::map nodes do not move when later entries are added, so
        // references returned for earlier frames stay valid.
        auto it = stills_.find(file);
        if (it == stills_.end()) it = stills_.emplace(file, readPicture(file)).first;
        return it->second;
    }

    // The output takes the Source's size: the first input clip's picture, or the first picture given.
    const Picture& sourceOf(const std::map<std::string, const Picture*>& inputs) const
    {
        // Walks clips in effect order, so the first clip that has a picture sets the size. If no
        // clip got one, the frame fails as bad usage.
        for (const std::string& clip : clips_) {
            const auto it = inputs.find(clip);
            if (it != inputs.end()) return *it->second;
        }
        throw ToolError(kExitUsage, "no input image given");
    }

    // A reference to the caller's options, not a copy.
    const RenderOptions& options_;
    const std::vector<std::string>& clips_;
    OutputFormat format_;
    FrameRenderer renderer_;
    Picture demoSource_;
    Picture demoHeightMap_;
    std::map<std::string, const Picture*> demo_;
    std::map<std::string, Picture> stills_;
};

std::string frameList(const std::vector<double>& frames)
{
    std::ostringstream text;
    // Frame times use the default stream format, e.g. {3, 4.5} gives "3, 4.5".
    for (size_t i = 0; i < frames.size(); ++i) text << (i ? ", " : "") << frames[i];
    return text.str();
}

}  // namespace

// Runs every check before constructing SequenceRender, so a bad request renders and writes
// nothing. Returns the exit code, reporting any ToolError to err.
int runRender(const std::string& bundle, const RenderOptions& options, std::ostream& err, bool terminal)
{
    try {
        host::HostConfig config;
        gpu::Runtime* device = nullptr;
        // The CUDA device is acquired and the config is marked before BundleSession is
        // constructed, so the session is created with cudaRenderSupported already set.
        if (options.cuda) {
            device = &requireCudaDevice();
            config.cudaRenderSupported = "true";
        }
        BundleSession session(bundle, config);
        const std::string identifier =
            options.plugin.empty() ? session.binary().plugins().front()->pluginIdentifier : options.plugin;
        if (!session.binary().find(identifier)) {
            throw ToolError(kExitUsage, "bundle " + bundle + " has no plug-in " + identifier);
        }
        host::Plugin& plugin = session.load(identifier);
        if (options.cuda) requireCudaSupport(plugin);
        const std::string context = chooseContext(plugin, options.context);
        const host::Effect& effect = *plugin.contextDescriptor(context);
        const std::vector<std::string> clips = inputClips(effect);
        checkInputs(clips, options);
        const Values values = parseValues(effect, options);
        const OutputFormat format = outputFormatFor(options.output);
        // Checks the requested depth against the output format before rendering, with no source
        // depth yet; the result is discarded.
        if (!options.depth.empty()) chooseDepth(options.output, format, options.depth, "");
        checkOutputFolders(options);
        if (!options.keepGoing) checkInputFiles(options);

        SequenceRender sequence(plugin, context, clips, values, options, format, device);
        Progress progress(err, static_cast<int>(options.times.size()), terminal);
        std::vector<double> failed;
        int failure = kExitOk;
        for (double time : options.times) {
            // Each frame's fault is captured here, so the choice between stopping and going on is
            // made in one place below.
            std::optional<ToolError> error;
            try {
                progress.frameWritten(time, sequence.renderFrame(time));
            } catch (const ToolError& e) {
                error = e;
            } catch (const std::bad_alloc&) {
                error = ToolError(kExitFailed, "not enough memory to render this frame");
            } catch (const std::exception& e) {
                // Anything else (memory, the host library) fails this frame like any other fault.
                error = ToolError(kExitFailed, e.what());
            }
            if (!error) continue;
            // Without --keep-going the first failed frame ends the run. Finishing the progress
            // first closes the bar's line before the error is reported.
            if (!options.keepGoing) {
                progress.finish();
                throw *error;
            }
            progress.frameFailed(time, error->what());
            failed.push_back(time);
            // The exit code of the first failed frame is kept, even when later frames fail for
            // other reasons.
            if (failure == kExitOk) failure = error->exitCode();
        }
        progress.finish();
        if (failed.empty()) return kExitOk;
        err << "vitrel-render: " << failed.size() << " of " << options.times.size()
            << " frames failed: " << frameList(failed) << '\n';
        return failure;
    } catch (const ToolError& e) {
        return report(e, err);
    }
}

}  // namespace tools
}  // namespace vitrel
