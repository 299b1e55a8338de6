// The render command. It checks the request against the plug-in (plug-in,
// context, input clip names, parameter names and values); rendering frames needs the
// render engine, so until that is part of the tool a valid request fails
// with a message instead of writing anything.

#include <algorithm>

#include "BundleSession.h"
#include "Commands.h"
#include "ParamValueText.h"
#include "host/Effect.h"
#include "host/Plugin.h"
#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace tools {
namespace {

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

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

void checkInputs(host::Effect& effect, const RenderOptions& options)
{
    std::vector<std::string> inputs;
    for (const auto& clip : effect.clips()) {
        if (clip->name() != kOfxImageEffectOutputClipName) inputs.push_back(clip->name());
    }
    for (const auto& input : options.inputs) {
        if (std::find(inputs.begin(), inputs.end(), input.first) == inputs.end()) {
            throw ToolError(kExitUsage, "no input clip '" + input.first + "' (input clips: " + joined(inputs) + ")");
        }
    }
}

void checkValues(host::Effect& effect, const RenderOptions& options)
{
    for (const auto& value : options.values) {
        const host::Param* param = effect.param(value.first);
        if (!param) throw ToolError(kExitUsage, "no parameter '" + value.first + "'");
        if (!param->hasValue()) {
            throw ToolError(kExitUsage, "parameter '" + value.first + "' (" + param->type() + ") has no value to set");
        }
        parseParamValue(*param, value.second);
    }
}

}  // namespace

int runRender(const std::string& bundle, const RenderOptions& options, std::ostream& err)
{
    try {
        BundleSession session(bundle);
        const std::string identifier =
            options.plugin.empty() ? session.binary().plugins().front()->pluginIdentifier : options.plugin;
        if (!session.binary().find(identifier)) {
            throw ToolError(kExitUsage, "bundle " + bundle + " has no plug-in " + identifier);
        }
        host::Plugin& plugin = session.load(identifier);
        host::Effect& effect = *plugin.contextDescriptor(chooseContext(plugin, options.context));
        checkInputs(effect, options);
        checkValues(effect, options);
        throw ToolError(kExitFailed,
                        "rendering is not available in this version of vitrel-render; nothing was written to " +
                            options.output);
    } catch (const ToolError& e) {
        return report(e, err);
    }
}

}  // namespace tools
}  // namespace vitrel
