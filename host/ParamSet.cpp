/*
 * Owns the parameters in insertion order; find scans them linearly and returns the first one whose
 * name matches, or nullptr.
 */
#include "ParamSet.h"

namespace vitrel {
namespace host {

Param* ParamSet::find(const std::string& name) const
{
    for (const auto& param : params_) {
        if (param->name() == name) {
            return param.get();
        }
    }
    return nullptr;
}

Param& ParamSet::add(std::unique_ptr<Param> param)
{
    params_.push_back(std::move(param));
    return *params_.back();
}

}  // namespace host
}  // namespace vitrel
