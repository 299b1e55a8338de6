#include "StrictJson.h"

namespace vitrel {
namespace tools {
namespace test {
namespace {

// Signed and unsigned integers are one kind: the parser picks by sign.
Json::value_t kind(const Json& value)
{
    return value.is_number_unsigned() ? Json::value_t::number_integer : value.type();
}

}  // namespace

bool sameJson(const Json& a, const Json& b)
{
    if (kind(a) != kind(b) || a.size() != b.size()) return false;
    if (a.is_object()) {
        for (const auto& member : a.items()) {
            const auto other = b.find(member.key());
            if (other == b.end() || !sameJson(member.value(), *other)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (!sameJson(a[i], b[i])) return false;
        }
        return true;
    }
    return a == b;
}

}  // namespace test
}  // namespace tools
}  // namespace vitrel
