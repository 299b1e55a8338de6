#pragma once

// The parameters of an effect descriptor or instance, in definition order.

#include <memory>
#include <string>
#include <vector>

#include "HandleTag.h"
#include "Param.h"
#include "PropertySet.h"

namespace vitrel {
namespace host {

class Effect;

class ParamSet : public HandleTag<0x50534554u> {
public:
    // `props` is the set's property set: its own on descriptors, the effect's on instances.
    ParamSet(Effect& owner, PropertySet& props) : owner_(owner), props_(props) {}

    Effect& owner() { return owner_; }
    PropertySet& props() { return props_; }
    const std::vector<std::unique_ptr<Param>>& params() const { return params_; }
    Param* find(const std::string& name) const;
    Param& add(std::unique_ptr<Param> param);

    // Undo blocks opened with paramEditBegin; labels of every block opened so far.
    int editDepth = 0;
    std::vector<std::string> editLabels;

    OfxParamSetHandle handle() { return reinterpret_cast<OfxParamSetHandle>(this); }
    static ParamSet* fromHandle(OfxParamSetHandle handle) { return HandleTag::fromHandle<ParamSet>(handle); }

private:
    Effect& owner_;
    PropertySet& props_;
    std::vector<std::unique_ptr<Param>> params_;
};

}  // namespace host
}  // namespace vitrel
