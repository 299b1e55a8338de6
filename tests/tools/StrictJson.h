#pragma once

// JSON documents in the tool's tests, read with nlohmann-json. Its own ==
// takes 1 and 1.0 for equal and object members in order; the tool must
// keep integers and doubles apart, while member order is free, so tests
// compare with sameJson.

#include <nlohmann/json.hpp>

namespace vitrel {
namespace tools {
namespace test {

using Json = nlohmann::ordered_json;

// Equal values of the same kinds (integers and doubles are different
// kinds); objects have the same members in any order.
bool sameJson(const Json& a, const Json& b);

}  // namespace test
}  // namespace tools
}  // namespace vitrel
