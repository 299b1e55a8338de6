/*
 * Defines parameters on the host and keeps one owned descriptor per name in params_. Each define
 * call first asks defined whether the name is taken; it returns the existing descriptor when the
 * kinds match and throws kOfxStatErrExists when they differ. Only a new name reaches defineOnHost,
 * which calls paramDefine and throws on failure, and keep then stores the descriptor. Parametric
 * parameters are defined on the host only when the parametric suite is present; otherwise an inert
 * descriptor is stored under the name. Returned pointers stay owned by params_, from which this
 * code never erases.
 */
#include "ofx/ParamSetDescriptor.h"

#include "ofx/Exceptions.h"
#include "ofx/Suites.h"

namespace OFX {

ParamSetDescriptor::ParamSetDescriptor(OfxParamSetHandle paramSet) : paramSet_(paramSet) {}

ParamSetDescriptor::~ParamSetDescriptor() = default;

OfxPropertySetHandle ParamSetDescriptor::defineOnHost(const std::string& name, ParamTypeEnum type)
{
    OfxPropertySetHandle props = nullptr;
    const OfxStatus status =
        Private::parameterSuite().paramDefine(paramSet_, paramTypeToString(type), name.c_str(), &props);
    // A null property set is treated as a failure even when the status is kOfxStatOK.
    // Private::failureStatus chooses the status that is thrown, and the message keeps the raw one.
    if (status != kOfxStatOK || !props) {
        throw Exception::Suite(Private::failureStatus(status), "paramDefine failed for parameter '" + name +
                                                                   "' of type " + paramTypeToString(type) +
                                                                   " (status " + std::to_string(status) + ")");
    }
    return props;
}

template <class Descriptor>
Descriptor* ParamSetDescriptor::defined(const std::string& name, ParamTypeEnum type) const
{
    auto existing = params_.find(name);
    if (existing == params_.end()) return nullptr;
    // A name is unique across all kinds, so defining "gain" as an int after defining it as a
    // double throws.
    if (existing->second->getType() != type) {
        throw Exception::Suite(kOfxStatErrExists, "parameter '" + name + "' is already defined as " +
                                                      paramTypeToString(existing->second->getType()));
    }
    // The static_cast relies on each ParamTypeEnum being stored only by its matching descriptor
    // class, as the define* methods pair them.
    return static_cast<Descriptor*>(existing->second.get());
}

template <class Descriptor>
Descriptor* ParamSetDescriptor::keep(std::unique_ptr<Descriptor> descriptor)
{
    Descriptor* result = descriptor.get();
    // The key is the descriptor's own name, so a later getParamDescriptor finds it under the name
    // it was defined with.
    params_[result->getName()] = std::move(descriptor);
    return result;
}

template <class Descriptor>
Descriptor* ParamSetDescriptor::define(const std::string& name, ParamTypeEnum type)
{
    // A repeated define neither calls paramDefine again nor resets properties set earlier.
    if (Descriptor* existing = defined<Descriptor>(name, type)) return existing;
    // defineOnHost runs before the descriptor is built, so if it throws nothing is added to
    // params_.
    return keep(std::make_unique<Descriptor>(name, defineOnHost(name, type)));
}

DoubleParamDescriptor* ParamSetDescriptor::defineDoubleParam(const std::string& name)
{
    return define<DoubleParamDescriptor>(name, eDoubleParam);
}

IntParamDescriptor* ParamSetDescriptor::defineIntParam(const std::string& name)
{
    return define<IntParamDescriptor>(name, eIntParam);
}

BooleanParamDescriptor* ParamSetDescriptor::defineBooleanParam(const std::string& name)
{
    return define<BooleanParamDescriptor>(name, eBooleanParam);
}

ChoiceParamDescriptor* ParamSetDescriptor::defineChoiceParam(const std::string& name)
{
    return define<ChoiceParamDescriptor>(name, eChoiceParam);
}

StringParamDescriptor* ParamSetDescriptor::defineStringParam(const std::string& name)
{
    return define<StringParamDescriptor>(name, eStringParam);
}

RGBParamDescriptor* ParamSetDescriptor::defineRGBParam(const std::string& name)
{
    return define<RGBParamDescriptor>(name, eRGBParam);
}

RGBAParamDescriptor* ParamSetDescriptor::defineRGBAParam(const std::string& name)
{
    return define<RGBAParamDescriptor>(name, eRGBAParam);
}

Double2DParamDescriptor* ParamSetDescriptor::defineDouble2DParam(const std::string& name)
{
    return define<Double2DParamDescriptor>(name, eDouble2DParam);
}

Double3DParamDescriptor* ParamSetDescriptor::defineDouble3DParam(const std::string& name)
{
    return define<Double3DParamDescriptor>(name, eDouble3DParam);
}

PushButtonParamDescriptor* ParamSetDescriptor::definePushButtonParam(const std::string& name)
{
    return define<PushButtonParamDescriptor>(name, ePushButtonParam);
}

GroupParamDescriptor* ParamSetDescriptor::defineGroupParam(const std::string& name)
{
    return define<GroupParamDescriptor>(name, eGroupParam);
}

PageParamDescriptor* ParamSetDescriptor::definePageParam(const std::string& name)
{
    return define<PageParamDescriptor>(name, ePageParam);
}

ParametricParamDescriptor* ParamSetDescriptor::defineParametricParam(const std::string& name)
{
    if (auto* existing = defined<ParametricParamDescriptor>(name, eParametricParam)) return existing;
    OfxPropertySetHandle props = nullptr;
    OfxParamHandle handle = nullptr;
    // Without the suite, props and handle stay null. The inert descriptor is still kept, so a
    // later call with the same name returns it instead of trying again.
    if (Private::suites().parametric) {
        props = defineOnHost(name, eParametricParam);
        // The handle is what addControlPoint later passes to the parametric suite.
        const OfxStatus status = Private::parameterSuite().paramGetHandle(paramSet_, name.c_str(), &handle, nullptr);
        if (status != kOfxStatOK) {
            throw Exception::Suite(status, "paramGetHandle failed for parametric parameter '" + name + "'");
        }
    }
    return keep(std::make_unique<ParametricParamDescriptor>(name, handle, props));
}

ParamDescriptor* ParamSetDescriptor::getParamDescriptor(const std::string& name) const
{
    auto it = params_.find(name);
    // Lookup only: it never defines a parameter, and the caller must check the descriptor's type
    // before casting it.
    return it == params_.end() ? nullptr : it->second.get();
}

}  // namespace OFX
