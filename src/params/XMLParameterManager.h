#pragma once

#include <map>
#include <string>

#include "definition/XMLEffectDefinition.h"

namespace OFX {
class ImageEffectDescriptor;
class ParamDescriptor;
class DoubleParamDescriptor;
class IntParamDescriptor;
class BooleanParamDescriptor;
class ChoiceParamDescriptor;
class RGBParamDescriptor;
class RGBAParamDescriptor;
class Double2DParamDescriptor;
class Double3DParamDescriptor;
class StringParamDescriptor;
class PushButtonParamDescriptor;
class ParametricParamDescriptor;
class PageParamDescriptor;
}  // namespace OFX

namespace vitrel {

// Turns the parameter records of a definition into OFX parameter descriptors
// during describe-in-context, then lays them out: one page, one group per
// interface group, each referenced parameter parented to its group.
// Holds no state; use one per describe-in-context call.
class XMLParameterManager {
public:
    using PageMap = std::map<std::string, OFX::PageParamDescriptor*>;

    // Defines one parameter per record of a supported type, in document
    // order; creates the page "Main" when `pages` is empty. Unsupported types
    // are reported on stderr and skipped. False when the host or the support
    // layer failed; the parameters defined before that stay defined.
    bool createParameters(const XMLEffectDefinition& definition, OFX::ImageEffectDescriptor& descriptor,
                          PageMap& pages);

    // Defines the groups on the first page of `pages` (creating "Main" when
    // there is none) and parents each referenced parameter to its group.
    bool organizeUI(const XMLEffectDefinition& definition, OFX::ImageEffectDescriptor& descriptor, PageMap& pages);

    using ParameterDef = XMLEffectDefinition::ParameterDef;

    OFX::DoubleParamDescriptor* createDoubleParam(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);
    OFX::IntParamDescriptor* createIntParam(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);
    OFX::BooleanParamDescriptor* createBooleanParam(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);
    OFX::ChoiceParamDescriptor* createChoiceParam(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);
    OFX::RGBParamDescriptor* createColorParam(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);
    OFX::RGBAParamDescriptor* createColorRGBAParam(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);
    OFX::Double2DParamDescriptor* createVec2Param(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);
    OFX::Double3DParamDescriptor* createVec3Param(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);
    OFX::StringParamDescriptor* createStringParam(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);
    OFX::StringParamDescriptor* createFilePathParam(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);
    OFX::PushButtonParamDescriptor* createPushButtonParam(const ParameterDef& def,
                                                          OFX::ImageEffectDescriptor& descriptor);
    // Null when the host offers no parametric parameters; the curve is then
    // left out like a parameter of an unsupported type.
    OFX::ParametricParamDescriptor* createCurveParam(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);

    // Defines a page whose labels are its name.
    OFX::PageParamDescriptor* createPage(const std::string& name, OFX::ImageEffectDescriptor& descriptor);

    // Sets the hint to `hint` followed by a note saying which image dimension
    // the value is relative to ("width", "height" or "xy"; other texts add nothing).
    void applyResolutionDependency(OFX::ParamDescriptor& parameter, const std::string& resDependent,
                                   const std::string& hint);

private:
    // The first page of `pages`; defines "Main" when there is none.
    OFX::PageParamDescriptor* firstPage(PageMap& pages, OFX::ImageEffectDescriptor& descriptor);
    void defineParameter(const ParameterDef& def, OFX::ImageEffectDescriptor& descriptor);
};

}  // namespace vitrel
