#pragma once

// A small strict JSON reader for checking the tool's output: it rejects
// anything that is not a single well-formed JSON document. Numbers keep
// their text, so a test can tell 1 from 1.0. Objects with a repeated
// member name are accepted; lookups find the first.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vitrel {
namespace tools {
namespace test {

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;  // a string's value, or a number as written
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;  // in document order

    // The member called `name`; throws std::out_of_range when there is none.
    const JsonValue& at(const std::string& name) const;
    bool has(const std::string& name) const;
    // The element of an array of objects whose member "name" is `name`.
    const JsonValue& named(const std::string& name) const;
};

bool operator==(const JsonValue& a, const JsonValue& b);
inline bool operator!=(const JsonValue& a, const JsonValue& b)
{
    return !(a == b);
}

// Throws std::runtime_error with the offset of the first fault.
JsonValue parseJson(const std::string& document);

}  // namespace test
}  // namespace tools
}  // namespace vitrel
