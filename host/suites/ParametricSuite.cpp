// The parametric parameter suite: control points of each curve. Curves do
// not animate on this host, so the time arguments are accepted and ignored.

#include <algorithm>
#include <cmath>

#include "SuiteSupport.h"
#include "host/EffectInstance.h"
#include "host/ParamSet.h"
#include "host/Suites.h"
#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace host {
namespace suites {

namespace {

using Points = std::vector<Param::ControlPoint>;

// Points closer than this on the position axis are the same point.
constexpr double kSamePosition = 1e-9;

// The curve of a parametric parameter; its count follows the described dimension.
Points* curveOf(const char* function, OfxParamHandle handle, int curve, OfxStatus* status, Param** owner = nullptr)
{
    // A null handle and a parameter of another type both fail with kOfxStatErrBadHandle.
    Param* param = Param::fromHandle(handle);
    if (param == nullptr || param->type() != kOfxParamTypeParametric) {
        *status = fault(function, kOfxStatErrBadHandle, "not a parametric parameter");
        return nullptr;
    }
    // Valid curve indices run from 0 to the parametric dimension minus one; the dimension is read
    // from the parameter's properties on every call.
    const int dimension = param->props().getInt(kOfxParamPropParametricDimension);
    if (curve < 0 || curve >= dimension) {
        *status = fault(function, kOfxStatErrBadIndex, param->name() + " has no curve " + std::to_string(curve));
        return nullptr;
    }
    // Curves are added lazily up to the dimension and never removed here; for example, dimension 3
    // with one stored curve gains two empty curves.
    if (param->curves().size() < static_cast<size_t>(dimension)) {
        param->curves().resize(static_cast<size_t>(dimension));
    }
    if (owner != nullptr) {
        *owner = param;
    }
    // The pointer refers into the curves vector, so it stays valid only until that vector is
    // resized.
    return &param->curves()[static_cast<size_t>(curve)];
}

// Checks that the action may edit an instance's curve and notes the edit.
bool edit(const char* function, Param& param, OfxStatus* status)
{
    // Descriptor edits pass without a permission check or an edit note. Instance edits must pass
    // mayChange and are noted before the caller changes the points.
    EffectInstance* instance = param.owner().owner().asInstance();
    if (instance == nullptr) {
        return true;  // descriptors build the default curve
    }
    if (!mayChange(function, param, status)) {
        return false;
    }
    instance->notePluginEdit(param.name());
    return true;
}

// Whether the curve has point `nth`; when not, the fault is recorded and *status set.
bool hasPoint(const char* function, const Points& points, int nth, OfxStatus* status)
{
    // Negative and too-large indices both fail; nth 3 on a curve of three points has no point.
    if (nth >= 0 && static_cast<size_t>(nth) < points.size()) {
        return true;
    }
    *status = fault(function, kOfxStatErrBadIndex, "no point " + std::to_string(nth));
    return false;
}

void sortPoints(Points& points)
{
    // The sort is stable and compares position only, so points with equal positions keep their
    // existing order.
    std::stable_sort(points.begin(), points.end(),
                     [](const Param::ControlPoint& a, const Param::ControlPoint& b) { return a.first < b.first; });
}

// The time is ignored; the value at position comes from Param::curveValue for this curve.
OfxStatus getValue(OfxParamHandle handle, int curve, OfxTime /*time*/, double position, double* value)
{
    return guarded("parametricParamGetValue", [&]() {
        OfxStatus status = kOfxStatOK;
        Param* param = nullptr;
        if (curveOf("parametricParamGetValue", handle, curve, &status, &param) == nullptr) return status;
        if (value == nullptr) return fault("parametricParamGetValue", kOfxStatErrValue, "no place for the result");
        *value = param->curveValue(curve, position);
        return kOfxStatOK;
    });
}

OfxStatus getCount(OfxParamHandle handle, int curve, double /*time*/, int* count)
{
    return guarded("parametricParamGetNControlPoints", [&]() {
        OfxStatus status = kOfxStatOK;
        Points* points = curveOf("parametricParamGetNControlPoints", handle, curve, &status);
        if (points == nullptr) return status;
        if (count == nullptr) {
            return fault("parametricParamGetNControlPoints", kOfxStatErrValue, "no place for the result");
        }
        *count = static_cast<int>(points->size());
        return kOfxStatOK;
    });
}

OfxStatus getNth(OfxParamHandle handle, int curve, double /*time*/, int nth, double* key, double* value)
{
    return guarded("parametricParamGetNthControlPoint", [&]() {
        OfxStatus status = kOfxStatOK;
        Points* points = curveOf("parametricParamGetNthControlPoint", handle, curve, &status);
        if (points == nullptr) return status;
        if (!hasPoint("parametricParamGetNthControlPoint", *points, nth, &status)) return status;
        if (key == nullptr || value == nullptr) {
            return fault("parametricParamGetNthControlPoint", kOfxStatErrValue, "no place for the result");
        }
        *key = (*points)[static_cast<size_t>(nth)].first;
        *value = (*points)[static_cast<size_t>(nth)].second;
        return kOfxStatOK;
    });
}

OfxStatus setNth(OfxParamHandle handle, int curve, double /*time*/, int nth, double key, double value,
                 bool /*addAnimationKey*/)
{
    return guarded("parametricParamSetNthControlPoint", [&]() {
        OfxStatus status = kOfxStatOK;
        Param* param = nullptr;
        Points* points = curveOf("parametricParamSetNthControlPoint", handle, curve, &status, &param);
        if (points == nullptr) return status;
        // Index and permission are checked before the point changes, so a failed call leaves the
        // curve as it was.
        if (!hasPoint("parametricParamSetNthControlPoint", *points, nth, &status)) return status;
        if (!edit("parametricParamSetNthControlPoint", *param, &status)) return status;
        (*points)[static_cast<size_t>(nth)] = {key, value};
        // Re-sorting can move the point: with points at 0, 0.5 and 1, setting point 0 to position
        // 0.8 gives the order 0.5, 0.8, 1, with the new point at index 1.
        sortPoints(*points);
        return kOfxStatOK;
    });
}

OfxStatus addPoint(OfxParamHandle handle, int curve, double /*time*/, double key, double value,
                   bool /*addAnimationKey*/)
{
    return guarded("parametricParamAddControlPoint", [&]() {
        OfxStatus status = kOfxStatOK;
        Param* param = nullptr;
        Points* points = curveOf("parametricParamAddControlPoint", handle, curve, &status, &param);
        if (points == nullptr) return status;
        // Infinite and NaN positions or values fail before the permission check.
        if (!std::isfinite(key) || !std::isfinite(value)) {
            return fault("parametricParamAddControlPoint", kOfxStatErrValue, "control point is not finite");
        }
        if (!edit("parametricParamAddControlPoint", *param, &status)) return status;
        // A point at an existing position replaces that point.
        auto same = std::find_if(points->begin(), points->end(), [&](const Param::ControlPoint& p) {
            // Positions within 1e-9 count as the same: adding 0.5000000001 where 0.5 exists
            // replaces that point, taking the new position without re-sorting.
            return std::fabs(p.first - key) <= kSamePosition;
        });
        if (same != points->end()) {
            *same = {key, value};
        } else {
            // Only a new point can break the order, so only this branch sorts.
            points->emplace_back(key, value);
            sortPoints(*points);
        }
        return kOfxStatOK;
    });
}

OfxStatus deletePoint(OfxParamHandle handle, int curve, int nth)
{
    return guarded("parametricParamDeleteControlPoint", [&]() {
        OfxStatus status = kOfxStatOK;
        Param* param = nullptr;
        Points* points = curveOf("parametricParamDeleteControlPoint", handle, curve, &status, &param);
        if (points == nullptr) return status;
        if (!hasPoint("parametricParamDeleteControlPoint", *points, nth, &status)) return status;
        if (!edit("parametricParamDeleteControlPoint", *param, &status)) return status;
        // Later points shift down by one index.
        points->erase(points->begin() + nth);
        return kOfxStatOK;
    });
}

OfxStatus deleteAll(OfxParamHandle handle, int curve)
{
    return guarded("parametricParamDeleteAllControlPoints", [&]() {
        OfxStatus status = kOfxStatOK;
        Param* param = nullptr;
        Points* points = curveOf("parametricParamDeleteAllControlPoints", handle, curve, &status, &param);
        if (points == nullptr) return status;
        if (!edit("parametricParamDeleteAllControlPoints", *param, &status)) return status;
        // The curve stays in the parameter's curve list, now with no points.
        points->clear();
        return kOfxStatOK;
    });
}

// The order follows the members of OfxParametricParameterSuiteV1.
const OfxParametricParameterSuiteV1 table = {
    getValue, getCount, getNth, setNth, addPoint, deletePoint, deleteAll,
};

}  // namespace

// The table has static storage, so the pointer stays valid for the program's life.
const OfxParametricParameterSuiteV1* parametric()
{
    return &table;
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
