#pragma once

// The value of one parameter at one time: numbers for numeric, boolean,
// choice and colour parameters (one per dimension), text for string-valued ones.

#include <initializer_list>
#include <string>
#include <vector>

namespace vitrel {
namespace host {

struct ParamValue {
    std::vector<double> numbers;
    std::string text;

    static ParamValue of(std::vector<double> numbers) { return ParamValue{std::move(numbers), std::string()}; }
    static ParamValue of(std::initializer_list<double> numbers) { return of(std::vector<double>(numbers)); }
    static ParamValue of(std::string text) { return ParamValue{{}, std::move(text)}; }

    bool operator==(const ParamValue& other) const { return numbers == other.numbers && text == other.text; }
};

}  // namespace host
}  // namespace vitrel
