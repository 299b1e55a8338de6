#pragma once

// The parameter set of an effect being described. It defines parameters on
// the host and owns their descriptors; defining a name twice with the same
// kind returns the first descriptor.

#include <map>
#include <memory>
#include <string>

#include "ofx/OfxApi.h"
#include "ofx/ParamDescriptor.h"

namespace OFX {

class ParamSetDescriptor {
public:
    explicit ParamSetDescriptor(OfxParamSetHandle paramSet);
    virtual ~ParamSetDescriptor();
    ParamSetDescriptor(const ParamSetDescriptor&) = delete;
    ParamSetDescriptor& operator=(const ParamSetDescriptor&) = delete;

    OfxParamSetHandle getParamSetHandle() const { return paramSet_; }

    DoubleParamDescriptor* defineDoubleParam(const std::string& name);
    IntParamDescriptor* defineIntParam(const std::string& name);
    BooleanParamDescriptor* defineBooleanParam(const std::string& name);
    ChoiceParamDescriptor* defineChoiceParam(const std::string& name);
    StringParamDescriptor* defineStringParam(const std::string& name);
    RGBParamDescriptor* defineRGBParam(const std::string& name);
    RGBAParamDescriptor* defineRGBAParam(const std::string& name);
    Double2DParamDescriptor* defineDouble2DParam(const std::string& name);
    Double3DParamDescriptor* defineDouble3DParam(const std::string& name);
    PushButtonParamDescriptor* definePushButtonParam(const std::string& name);
    GroupParamDescriptor* defineGroupParam(const std::string& name);
    PageParamDescriptor* definePageParam(const std::string& name);
    // Without the host's parametric suite the descriptor is inert (see
    // ParamDescriptor::isDefined) and the parameter does not exist.
    ParametricParamDescriptor* defineParametricParam(const std::string& name);

    // A descriptor defined earlier through this object, or nullptr.
    ParamDescriptor* getParamDescriptor(const std::string& name) const;

private:
    // The descriptor defined earlier under `name`, or nullptr; throws when it is of another kind.
    template <class Descriptor>
    Descriptor* defined(const std::string& name, ParamTypeEnum type) const;
    template <class Descriptor>
    Descriptor* keep(std::unique_ptr<Descriptor> descriptor);
    template <class Descriptor>
    Descriptor* define(const std::string& name, ParamTypeEnum type);
    OfxPropertySetHandle defineOnHost(const std::string& name, ParamTypeEnum type);

    OfxParamSetHandle paramSet_;
    std::map<std::string, std::unique_ptr<ParamDescriptor>> params_;
};

}  // namespace OFX
