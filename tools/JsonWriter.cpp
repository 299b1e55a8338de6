/*
 * Produces JSON text incrementally. Each key and value goes through beforeValue, which writes the
 * separating comma and, in non-inline levels, a newline indented by the depth of the levels_
 * stack. A key sets afterKey_ so its value follows on the same line. Begin calls push a Level and
 * the end calls pop it through close; containers opened inside an inline level are inline too.
 * Callers must pair begin and end calls and follow each key with one value.
 */
#include "JsonWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vitrel {
namespace tools {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0.
size_t utf8SequenceLength(const std::string& text, size_t i)
{
    // E.g. bytes C3 A9: the lead matches 110xxxxx, so length 2, and the decoded code is 0xE9.
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned int minimum = 0;
    unsigned int code = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are invalid.
    if (code < minimum || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string JsonWriter::quote(const std::string& text)
{
    std::string quoted = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = utf8SequenceLength(text, i);
        // Scanning resumes at the very next byte, so each invalid byte yields one U+FFFD.
        if (length == 0) {
            quoted += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (length > 1) {
            quoted.append(text, i, length);
            i += length;
            continue;
        }
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\b': quoted += "\\b"; break;
        case '\f': quoted += "\\f"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                quoted += escape;
            } else {
                quoted += static_cast<char>(c);
            }
        }
        ++i;
    }
    return quoted + "\"";
}

std::string JsonWriter::formatDouble(double number)
{
    if (!std::isfinite(number)) return "null";
    char text[400];
    int precision = 1;
    // Tries 1 to 16 significant digits and keeps the first that reads back exactly. If none does,
    // precision ends at 17, which always round-trips a double. E.g. 0.1 stops at 1 digit, "1e-01".
    for (; precision < 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, number);
        if (std::strtod(text, nullptr) == number) break;
    }
    std::snprintf(text, sizeof text, "%.*e", precision - 1, number);
    // Plain notation for everyday magnitudes, the exponent form for the rest.
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    if (exponent >= -5 && exponent < 17) {
        // Decimals are precision - 1 - exponent. E.g. 1234.5 needs 5 digits and has exponent 3, so
        // 1 decimal gives "1234.5". 1e16 gives "10000000000000000", and ".0" is then added.
        std::snprintf(text, sizeof text, "%.*f", std::max(precision - 1 - exponent, 0), number);
    } else {
        // Here %g keeps the exponent form, e.g. 1e20 gives "1e+20", whose 'e' spares it the ".0".
        std::snprintf(text, sizeof text, "%.*g", precision, number);
    }
    std::string result(text);
    if (result.find_first_of(".e") == std::string::npos) result += ".0";
    return result;
}

bool JsonWriter::inlineHere() const
{
    // The top level has no Level, so it is never inline.
    return !levels_.empty() && levels_.back().inlineValues;
}

void JsonWriter::newline()
{
    out_ << '\n';
    for (size_t i = 0; i < levels_.size(); ++i) out_ << "  ";
}

void JsonWriter::beforeValue()
{
    // A value right after a key takes no comma or newline of its own; the key already took them.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    // Counting before the check writes no comma before a level's first entry.
    if (level.count++ > 0) out_ << (level.inlineValues ? ", " : ",");
    if (!level.inlineValues) newline();
}

void JsonWriter::key(const std::string& name)
{
    beforeValue();
    out_ << quote(name) << ": ";
    afterKey_ = true;
}

void JsonWriter::beginObject()
{
    beforeValue();
    out_ << '{';
    // inlineHere is read after beforeValue and before the push, so it reflects the enclosing
    // level.
    levels_.push_back(Level{inlineHere(), 0});
}

void JsonWriter::beginArray(bool inlineValues)
{
    beforeValue();
    out_ << '[';
    levels_.push_back(Level{inlineValues || inlineHere(), 0});
}

void JsonWriter::endObject()
{
    close('}');
}

void JsonWriter::endArray()
{
    close(']');
}

void JsonWriter::close(char bracket)
{
    const Level level = levels_.back();
    levels_.pop_back();
    // An empty container closes right after its bracket as "{}" or "[]". A non-empty block one
    // closes on a new line at the parent's indentation, because the level is popped before
    // newline.
    if (level.count > 0 && !level.inlineValues) newline();
    out_ << bracket;
    if (levels_.empty()) out_ << '\n';
}

void JsonWriter::value(const std::string& text)
{
    beforeValue();
    out_ << quote(text);
}

void JsonWriter::value(double number)
{
    beforeValue();
    out_ << formatDouble(number);
}

void JsonWriter::value(int number)
{
    beforeValue();
    // Integers are streamed without ".0", which keeps them apart from doubles in the output.
    out_ << number;
}

void JsonWriter::value(unsigned int number)
{
    beforeValue();
    out_ << number;
}

void JsonWriter::value(bool flag)
{
    beforeValue();
    out_ << (flag ? "true" : "false");
}

void JsonWriter::null()
{
    beforeValue();
    out_ << "null";
}

}  // namespace tools
}  // namespace vitrel
