/*
 * Writes the describe JSON for a bundle. Each plug-in gets one object holding its identifier, its
 * version, the descriptor properties it set, and one entry per context with the context's own
 * properties, its clips and its parameters. Everything goes through one JsonWriter, so each begin
 * call needs its matching end in the order shown. Context properties leave out those copied
 * unchanged from the effect descriptor. Pointer values print only as present or null, so the
 * output compares across runs.
 */
#include "DescribePrinter.h"

#include "JsonWriter.h"
#include "host/Effect.h"
#include "host/Param.h"
#include "host/Plugin.h"
#include "host/PropertySet.h"

namespace vitrel {
namespace tools {
namespace {

bool sameValues(const host::Property& a, const host::Property& b)
{
    // The type and every value list must match; the same name with a different type counts as
    // different.
    return a.type == b.type && a.ints == b.ints && a.doubles == b.doubles && a.strings == b.strings &&
           a.pointers == b.pointers;
}

void writeValues(JsonWriter& json, const host::Property& property)
{
    json.beginArray(true);
    switch (property.type) {
    case host::PropertyType::Int:
        for (int v : property.ints) json.value(v);
        break;
    case host::PropertyType::Double:
        for (double v : property.doubles) json.value(v);
        break;
    case host::PropertyType::String:
        for (const std::string& v : property.strings) json.value(v);
        break;
    case host::PropertyType::Pointer:
        // Addresses differ from run to run; only whether one was given matters.
        for (void* v : property.pointers) {
            if (v) {
                json.value("<pointer>");
            } else {
                json.null();
            }
        }
        break;
    }
    json.endArray();
}

// The properties of `props` the plug-in set, leaving out those with the
// same values in `inherited` (a context descriptor starts as a copy of the
// effect descriptor).
void writeProperties(JsonWriter& json, const host::PropertySet& props, const host::PropertySet* inherited = nullptr)
{
    json.key("properties");
    json.beginObject();
    // Only properties the plug-in set are written, so host defaults never appear.
    for (const std::string& name : props.namesSetByPlugin()) {
        const host::Property& property = *props.find(name);
        const host::Property* base = inherited ? inherited->find(name) : nullptr;
        // A property is skipped only when the base was also set by the plug-in with identical
        // values; a changed value, or one the plug-in set only on the context, is written.
        if (base && base->setByPlugin && sameValues(*base, property)) continue;
        json.key(name);
        writeValues(json, property);
    }
    json.endObject();
}

void writeParam(JsonWriter& json, const host::Param& param)
{
    json.beginObject();
    json.key("name");
    json.value(param.name());
    json.key("type");
    json.value(param.type());
    writeProperties(json, param.props());
    // The controlPoints key appears only for parameters that have curves.
    if (!param.curves().empty()) {
        // Control points of each curve, as [position, value] pairs.
        json.key("controlPoints");
        json.beginArray();
        for (const auto& curve : param.curves()) {
            json.beginArray(true);
            for (const host::Param::ControlPoint& point : curve) {
                json.beginArray();
                json.value(point.first);
                json.value(point.second);
                json.endArray();
            }
            json.endArray();
        }
        json.endArray();
    }
    json.endObject();
}

void writeContext(JsonWriter& json, host::Plugin& plugin, const std::string& context)
{
    // The descriptor is used unchecked; the context name comes from the plug-in's own context
    // list.
    host::Effect& effect = *plugin.contextDescriptor(context);
    json.beginObject();
    json.key("context");
    json.value(context);
    // The effect descriptor serves as the inherited set, so its unchanged copies are dropped from
    // the context.
    writeProperties(json, effect.props(), &plugin.descriptor().props());
    json.key("clips");
    json.beginArray();
    for (const auto& clip : effect.clips()) {
        json.beginObject();
        json.key("name");
        json.value(clip->name());
        // Clips have no inherited set, so every property the plug-in set on them is written.
        writeProperties(json, clip->props());
        json.endObject();
    }
    json.endArray();
    json.key("parameters");
    json.beginArray();
    for (const auto& param : effect.params().params()) writeParam(json, *param);
    json.endArray();
    json.endObject();
}

}  // namespace

void printDescription(std::ostream& out, const std::string& bundle, const std::vector<host::Plugin*>& plugins)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("bundle");
    json.value(bundle);
    json.key("plugins");
    json.beginArray();
    for (host::Plugin* plugin : plugins) {
        json.beginObject();
        json.key("identifier");
        json.value(plugin->identifier());
        json.key("version");
        json.beginArray(true);
        // The version is written as a [major, minor] array.
        json.value(plugin->versionMajor());
        json.value(plugin->versionMinor());
        json.endArray();
        writeProperties(json, plugin->descriptor().props());
        json.key("contexts");
        json.beginArray();
        for (const std::string& context : plugin->contexts()) writeContext(json, *plugin, context);
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

}  // namespace tools
}  // namespace vitrel
