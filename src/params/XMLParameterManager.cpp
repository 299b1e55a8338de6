/*
 * Builds the effect's parameter descriptors from a definition and lays them out in groups.
 * createParameters makes sure a page exists, then hands each parameter record to defineParameter,
 * which picks the create method for its kind. Each create method defines the descriptor and sets
 * its labels, range, default and hint. organizeUI must run afterwards: it finds parameters by name
 * to parent them to groups, and it logs and skips a name that was never defined. Both calls take
 * the same page map, and firstPage defines "Main" in whichever call runs first. Exceptions become
 * false.
 */
#include "params/XMLParameterManager.h"

#include <exception>
#include <iostream>
#include <utility>
#include <vector>

#include "log/Logger.h"
#include "ofx/ImageEffectDescriptor.h"
#include "params/TruncateToInt.h"

namespace vitrel {

namespace {

using ParameterDef = XMLEffectDefinition::ParameterDef;

// The component of that name; the last one when the document repeats it.
const XMLEffectDefinition::ParameterComponentDef* componentNamed(const ParameterDef& def, const char* name)
{
    // The loop keeps scanning after a match, so for components x, y, x the second x is returned.
    const XMLEffectDefinition::ParameterComponentDef* found = nullptr;
    for (const auto& component : def.components) {
        if (component.name == name) found = &component;
    }
    return found;
}

// One axis of a vector parameter; an absent component keeps default 0 and
// range 0 to 1.
struct Axis {
    double defaultValue = 0.0;
    double minValue = 0.0;
    // With no component, an axis has range 0 to 1 and default 0.
    double maxValue = 1.0;
};

Axis axisNamed(const ParameterDef& def, const char* name)
{
    Axis axis;
    if (const auto* component = componentNamed(def, name)) {
        axis.defaultValue = component->defaultValue;
        axis.minValue = component->minValue;
        axis.maxValue = component->maxValue;
    }
    return axis;
}

// The fallback covers an absent component, e.g. a missing "a" gives 1.0 for RGBA.
double componentDefault(const ParameterDef& def, const char* name, double fallback)
{
    const auto* component = componentNamed(def, name);
    return component ? component->defaultValue : fallback;
}

void setAllLabels(OFX::ParamDescriptor& parameter, const std::string& label)
{
    // The same text fills all three label slots, so short and long labels never differ from the
    // main one.
    parameter.setLabels(label, label, label);
}

using ControlPoints = std::vector<std::pair<double, double>>;

ControlPoints controlPointsForShape(const std::string& shape)
{
    if (shape == "ease_in") {
        // Points are (input, output) pairs; ease_in maps the halfway input 0.5 to 0.25, so the
        // curve starts slow.
        return {{0.0, 0.0}, {0.5, 0.25}, {1.0, 1.0}};
    }
    if (shape == "ease_out") {
        return {{0.0, 0.0}, {0.5, 0.75}, {1.0, 1.0}};
    }
    if (shape == "ease_in_out") {
        return {{0.0, 0.0}, {0.25, 0.1}, {0.5, 0.5}, {0.75, 0.9}, {1.0, 1.0}};
    }
    // Any other shape text, the empty one included, gives the straight line from (0,0) to (1,1).
    return {{0.0, 0.0}, {1.0, 1.0}};
}

// The host shows the standard error stream nowhere, so the reason also
// goes to the log, where the failed describe-in-context is reported.
void reportCreationFailure(const char* reason)
{
    std::cerr << "Error creating parameters: " << reason << std::endl;
    Logger::getInstance().logMessage(LogLevel::ERROR, "Error creating parameters: %s", reason);
}

}  // namespace

bool XMLParameterManager::createParameters(const XMLEffectDefinition& definition,
                                           OFX::ImageEffectDescriptor& descriptor, PageMap& pages)
{
    Logger::getInstance().logMessage(LogLevel::INFO, "XMLParameterManager::createParameters called");
    try {
        // The page is made before any parameter is defined, so a page always exists even when
        // there are no parameters.
        firstPage(pages, descriptor);
        // An exception from any record abandons the remaining records; those already defined stay
        // on the descriptor.
        for (const auto& def : definition.getParameters()) {
            defineParameter(def, descriptor);
        }
        Logger::getInstance().logMessage(LogLevel::INFO,
                                         "XMLParameterManager::createParameters completed successfully");
        return true;
    } catch (const std::exception& e) {
        reportCreationFailure(e.what());
    } catch (...) {
        reportCreationFailure("unknown exception");
    }
    return false;
}

void XMLParameterManager::defineParameter(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor)
{
    using Kind = XMLEffectDefinition::ParameterKind;
    switch (def.kind) {
    case Kind::Double: createDoubleParam(def, descriptor); return;
    case Kind::Int: createIntParam(def, descriptor); return;
    case Kind::Bool: createBooleanParam(def, descriptor); return;
    case Kind::Choice: createChoiceParam(def, descriptor); return;
    case Kind::Color: createColorParam(def, descriptor); return;
    case Kind::ColorRGBA: createColorRGBAParam(def, descriptor); return;
    case Kind::Vec2: createVec2Param(def, descriptor); return;
    case Kind::Vec3: createVec3Param(def, descriptor); return;
    case Kind::String: createStringParam(def, descriptor); return;
    case Kind::FilePath: createFilePathParam(def, descriptor); return;
    case Kind::PushButton: createPushButtonParam(def, descriptor); return;
    case Kind::Curve: createCurveParam(def, descriptor); return;
    // Vec4 records get no descriptor here and reach the warning below, as an unknown type does.
    case Kind::Vec4:
    case Kind::Unsupported: break;
    }
    // def.type is the type text as written in the document, so the warning shows exactly what was
    // not recognised.
    std::cerr << "Warning: Unsupported parameter type: " << def.type << std::endl;
}

OFX::DoubleParamDescriptor* XMLParameterManager::createDoubleParam(const ParameterDef& def,
                                                                   OFX::ImageEffectDescriptor& descriptor)
{
    OFX::DoubleParamDescriptor* param = descriptor.defineDoubleParam(def.name);
    setAllLabels(*param, def.label);
    // The range bounds the values the parameter accepts; the display range only sets the slider
    // span.
    param->setRange(def.minValue, def.maxValue);
    param->setDisplayRange(def.displayMin, def.displayMax);
    param->setDefault(def.defaultValue);
    param->setIncrement(def.increment);
    // This call sets the hint, which is why there is no separate setHint here.
    applyResolutionDependency(*param, def.resDependent, def.hint);
    return param;
}

OFX::IntParamDescriptor* XMLParameterManager::createIntParam(const ParameterDef& def,
                                                             OFX::ImageEffectDescriptor& descriptor)
{
    OFX::IntParamDescriptor* param = descriptor.defineIntParam(def.name);
    setAllLabels(*param, def.label);
    // Each bound truncates toward zero: 2.9 becomes 2, -0.5 becomes 0, and 1e10 saturates at the
    // int maximum.
    param->setRange(truncateToInt(def.minValue), truncateToInt(def.maxValue));
    param->setDisplayRange(truncateToInt(def.displayMin), truncateToInt(def.displayMax));
    param->setDefault(truncateToInt(def.defaultValue));
    applyResolutionDependency(*param, def.resDependent, def.hint);
    return param;
}

OFX::BooleanParamDescriptor* XMLParameterManager::createBooleanParam(const ParameterDef& def,
                                                                     OFX::ImageEffectDescriptor& descriptor)
{
    OFX::BooleanParamDescriptor* param = descriptor.defineBooleanParam(def.name);
    setAllLabels(*param, def.label);
    param->setHint(def.hint);
    // Booleans read their own default field, not defaultValue.
    param->setDefault(def.defaultBool);
    return param;
}

OFX::ChoiceParamDescriptor* XMLParameterManager::createChoiceParam(const ParameterDef& def,
                                                                   OFX::ImageEffectDescriptor& descriptor)
{
    OFX::ChoiceParamDescriptor* param = descriptor.defineChoiceParam(def.name);
    setAllLabels(*param, def.label);
    // The hint comes first: appending an option adds its line to the hint.
    param->setHint(def.hint);
    for (const auto& option : def.options) {
        // The option's label is passed for both the option text and its hint line.
        param->appendOption(option.label, option.label);
    }
    // The default is an option index; 2.7 truncates to 2, and no check against the number of
    // options is made here.
    param->setDefault(truncateToInt(def.defaultValue));
    return param;
}

OFX::RGBParamDescriptor* XMLParameterManager::createColorParam(const ParameterDef& def,
                                                               OFX::ImageEffectDescriptor& descriptor)
{
    OFX::RGBParamDescriptor* param = descriptor.defineRGBParam(def.name);
    setAllLabels(*param, def.label);
    param->setHint(def.hint);
    // Absent r, g or b components default to 0, so an unspecified colour starts black.
    param->setDefault(componentDefault(def, "r", 0.0), componentDefault(def, "g", 0.0),
                      componentDefault(def, "b", 0.0));
    return param;
}

OFX::RGBAParamDescriptor* XMLParameterManager::createColorRGBAParam(const ParameterDef& def,
                                                                    OFX::ImageEffectDescriptor& descriptor)
{
    OFX::RGBAParamDescriptor* param = descriptor.defineRGBAParam(def.name);
    setAllLabels(*param, def.label);
    param->setHint(def.hint);
    // Alpha falls back to 1.0 so that an unspecified alpha is opaque.
    param->setDefault(componentDefault(def, "r", 0.0), componentDefault(def, "g", 0.0), componentDefault(def, "b", 0.0),
                      componentDefault(def, "a", 1.0));
    return param;
}

OFX::Double2DParamDescriptor* XMLParameterManager::createVec2Param(const ParameterDef& def,
                                                                   OFX::ImageEffectDescriptor& descriptor)
{
    const Axis x = axisNamed(def, "x");
    const Axis y = axisNamed(def, "y");
    OFX::Double2DParamDescriptor* param = descriptor.defineDouble2DParam(def.name);
    setAllLabels(*param, def.label);
    // A position in the image whose default is given as a fraction of the frame.
    param->setDoubleType(OFX::eDoubleTypeXYAbsolute);
    param->setDefaultCoordinateSystem(OFX::eCoordinatesNormalised);
    // The arguments run x min, y min, x max, y max; with absent components this is 0 to 1 on each
    // axis, the whole frame.
    param->setRange(x.minValue, y.minValue, x.maxValue, y.maxValue);
    param->setDisplayRange(x.minValue, y.minValue, x.maxValue, y.maxValue);
    // Read in normalised coordinates, so a default of (0.5, 0.5) is the centre of the frame.
    param->setDefault(x.defaultValue, y.defaultValue);
    applyResolutionDependency(*param, def.resDependent, def.hint);
    return param;
}

OFX::Double3DParamDescriptor* XMLParameterManager::createVec3Param(const ParameterDef& def,
                                                                   OFX::ImageEffectDescriptor& descriptor)
{
    const Axis x = axisNamed(def, "x");
    const Axis y = axisNamed(def, "y");
    const Axis z = axisNamed(def, "z");
    OFX::Double3DParamDescriptor* param = descriptor.defineDouble3DParam(def.name);
    setAllLabels(*param, def.label);
    // Unlike vec2, no double type or coordinate system is set, so these values stay plain numbers.
    param->setRange(x.minValue, y.minValue, z.minValue, x.maxValue, y.maxValue, z.maxValue);
    param->setDisplayRange(x.minValue, y.minValue, z.minValue, x.maxValue, y.maxValue, z.maxValue);
    param->setDefault(x.defaultValue, y.defaultValue, z.defaultValue);
    applyResolutionDependency(*param, def.resDependent, def.hint);
    return param;
}

OFX::StringParamDescriptor* XMLParameterManager::createStringParam(const ParameterDef& def,
                                                                   OFX::ImageEffectDescriptor& descriptor)
{
    OFX::StringParamDescriptor* param = descriptor.defineStringParam(def.name);
    setAllLabels(*param, def.label);
    param->setHint(def.hint);
    param->setDefault(def.defaultString);
    return param;
}

OFX::StringParamDescriptor* XMLParameterManager::createFilePathParam(const ParameterDef& def,
                                                                     OFX::ImageEffectDescriptor& descriptor)
{
    // Starts from a string parameter, so the labels, hint and default string come from
    // createStringParam.
    OFX::StringParamDescriptor* param = createStringParam(def, descriptor);
    param->setStringType(OFX::eStringTypeFilePath);
    // mustExist is passed to the host as whether the chosen path must already exist.
    param->setFilePathExists(def.mustExist);
    return param;
}

OFX::PushButtonParamDescriptor* XMLParameterManager::createPushButtonParam(const ParameterDef& def,
                                                                           OFX::ImageEffectDescriptor& descriptor)
{
    OFX::PushButtonParamDescriptor* param = descriptor.definePushButtonParam(def.name);
    setAllLabels(*param, def.label);
    param->setHint(def.hint);
    return param;
}

OFX::ParametricParamDescriptor* XMLParameterManager::createCurveParam(const ParameterDef& def,
                                                                      OFX::ImageEffectDescriptor& descriptor)
{
    // Parametric parameters are an optional host feature: a host without the
    // parametric suite gets an inert descriptor, and the curve is left out.
    OFX::ParametricParamDescriptor* param = descriptor.defineParametricParam(def.name);
    if (!param->isDefined()) {
        Logger::getInstance().logMessage(
            LogLevel::INFO, "Host does not support parametric parameters, skipping curve '%s'", def.name.c_str());
        // defineParameter ignores this result, so the remaining parameters are still defined.
        return nullptr;
    }
    setAllLabels(*param, def.label);
    param->setHint(def.hint);
    // The curve's input domain runs from 0 to 1, matching the control points below.
    param->setRange(0.0, 1.0);
    param->setDimension(1);
    for (const auto& point : controlPointsForShape(def.defaultShape)) {
        // Each point goes on curve 0 at time 0 with its x as key and its y as value; false adds no
        // keyframe.
        param->addControlPoint(0, 0.0, point.first, point.second, false);
    }
    return param;
}

OFX::PageParamDescriptor* XMLParameterManager::createPage(const std::string& name,
                                                          OFX::ImageEffectDescriptor& descriptor)
{
    OFX::PageParamDescriptor* page = descriptor.definePageParam(name);
    setAllLabels(*page, name);
    return page;
}

OFX::PageParamDescriptor* XMLParameterManager::firstPage(PageMap& pages, OFX::ImageEffectDescriptor& descriptor)
{
    // Only an empty map gets "Main"; pages made elsewhere are kept.
    if (pages.empty()) {
        pages["Main"] = createPage("Main", descriptor);
    }
    // std::map orders by name, so this is the alphabetically first page: with "Main" and
    // "Advanced" present it returns "Advanced".
    return pages.begin()->second;
}

void XMLParameterManager::applyResolutionDependency(OFX::ParamDescriptor& parameter, const std::string& resDependent,
                                                    const std::string& hint)
{
    // Matching is exact and case-sensitive, so "Width" or an empty text leaves the hint unchanged.
    if (resDependent == "width") {
        parameter.setHint(hint + " (width-dependent)");
    } else if (resDependent == "height") {
        parameter.setHint(hint + " (height-dependent)");
    } else if (resDependent == "xy") {
        parameter.setHint(hint + " (dimension-dependent)");
    } else {
        parameter.setHint(hint);
    }
}

bool XMLParameterManager::organizeUI(const XMLEffectDefinition& definition, OFX::ImageEffectDescriptor& descriptor,
                                     PageMap& pages)
{
    Logger& log = Logger::getInstance();
    log.logMessage(LogLevel::INFO, "XMLParameterManager::organizeUI called");
    try {
        OFX::PageParamDescriptor* page = firstPage(pages, descriptor);

        int groupCount = 0;
        int parentedCount = 0;
        for (const auto& groupDef : definition.getUIGroups()) {
            OFX::GroupParamDescriptor* group = descriptor.defineGroupParam(groupDef.name);
            setAllLabels(*group, groupDef.name);
            group->setOpen(groupDef.open);
            // An empty tooltip sets no hint, leaving the group's hint at whatever the host
            // defaults to.
            if (!groupDef.tooltip.empty()) {
                group->setHint(groupDef.tooltip);
            }
            // Only the group is placed on the page; its parameters join it through setParent
            // below.
            page->addChild(*group);
            ++groupCount;

            auto parentTo = [&](const XMLEffectDefinition::UIParameterDef& reference) {
                OFX::ParamDescriptor* param = descriptor.getParamDescriptor(reference.name);
                // A name can be missing because its type was skipped, the host lacked parametric
                // support or the name has a typo; it is logged and skipped rather than failing the
                // layout.
                if (param == nullptr || !param->isDefined()) {
                    log.logMessage(LogLevel::DEBUG, "Parameter not found: %s", reference.name.c_str());
                    return;
                }
                param->setParent(*group);
                ++parentedCount;
            };
            // Column references are parented before the group's flat list, so setParent is called
            // in that order.
            for (const auto& column : groupDef.columns) {
                for (const auto& reference : column.parameters) {
                    parentTo(reference);
                }
            }
            for (const auto& reference : groupDef.parameters) {
                parentTo(reference);
            }
        }

        // parentedCount counts references, so a parameter named in two places is counted twice.
        log.logMessage(LogLevel::DEBUG, "Created %d UI groups with %d total parameters", groupCount, parentedCount);
        log.logMessage(LogLevel::INFO, "XMLParameterManager::organizeUI completed successfully");
        return true;
    } catch (const std::exception& e) {
        log.logMessage(LogLevel::ERROR, "ERROR in organizeUI: %s", e.what());
    } catch (...) {
        log.logMessage(LogLevel::ERROR, "ERROR in organizeUI: unknown exception");
    }
    return false;
}

}  // namespace vitrel
