#pragma once

#include <cmath>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "ofx/ImageEffect.h"

namespace OFX {

// A parameter an overlay reads and edits, named by the definition document.
// The handle is fetched from the effect on first need; a name the effect
// lacks (or of another kind) leaves it empty and is asked for again at the
// next need. Reads and writes never throw: a parameter that cannot be read
// gives the caller's fallback, and a value that is not finite is never
// written, so the parameter keeps its last good value.
template <class ParamType>
class OverlayParam {
public:
    explicit OverlayParam(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    ParamType* get(ImageEffect* effect)
    {
        if (handle_ || name_.empty() || !effect) return handle_;
        try {
            handle_ = fetch(*effect);
        } catch (const std::exception&) {
            handle_ = nullptr;
        }
        return handle_;
    }

    template <class Value>
    Value valueAt(ImageEffect* effect, double time, Value fallback)
    {
        ParamType* param = get(effect);
        if (!param) return fallback;
        try {
            const Value value = param->getValueAtTime(time);
            return isFinite(value) ? value : fallback;
        } catch (const std::exception&) {
            return fallback;
        }
    }

    // Sets the value at the host's current time; false when nothing was written.
    template <class... Values>
    bool set(ImageEffect* effect, Values... values)
    {
        ParamType* param = get(effect);
        if (!param || !(std::isfinite(values) && ...)) return false;
        try {
            param->setValue(values...);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

private:
    ParamType* fetch(ImageEffect& effect) const
    {
        if constexpr (std::is_same_v<ParamType, DoubleParam>) {
            return effect.fetchDoubleParam(name_);
        } else if constexpr (std::is_same_v<ParamType, Double2DParam>) {
            return effect.fetchDouble2DParam(name_);
        } else {
            static_assert(std::is_same_v<ParamType, BooleanParam>, "overlays edit doubles, 2D doubles and booleans");
            return effect.fetchBooleanParam(name_);
        }
    }

    static bool isFinite(double value) { return std::isfinite(value); }
    static bool isFinite(bool) { return true; }
    static bool isFinite(const OfxPointD& value) { return std::isfinite(value.x) && std::isfinite(value.y); }

    std::string name_;
    ParamType* handle_ = nullptr;
};

}  // namespace OFX
