/*
 * Parses one JSON document into a JsonValue tree by recursive descent, and answers lookups and
 * equality on that tree. Parser walks the text with a single offset i_; document() calls value(),
 * which dispatches on the first character and recurses for arrays and objects, then insists that
 * only whitespace remains. Any fault throws std::runtime_error naming the offset reached. Member
 * lookups go through findMember, a linear scan that returns the first match, and equality compares
 * objects member by member regardless of order.
 */
#include "JsonReader.h"

#include <cstdlib>

namespace vitrel {
namespace tools {
namespace test {
namespace {

class Parser {
public:
    // Keeps a reference to `text`, so the string must outlive the parser.
    explicit Parser(const std::string& text) : s_(text) {}

    JsonValue document()
    {
        JsonValue v = value();
        space();
        // Trailing non-space, such as a second value, is refused: "1 2" reads the 1, skips the
        // space and fails at offset 2.
        if (i_ != s_.size()) fail("text after the document");
        return v;
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(i_));
    }
    void space()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    // Skips whitespace first, so callers need not; on a mismatch only that whitespace is consumed.
    bool take(char c)
    {
        space();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void expect(char c)
    {
        if (!take(c)) fail(std::string("expected '") + c + "'");
    }
    // i_ advances with each matching character, so the error offset points at the first character
    // that differs.
    void word(const char* w)
    {
        for (const char* p = w; *p; ++p, ++i_) {
            if (i_ >= s_.size() || s_[i_] != *p) fail(std::string("expected ") + w);
        }
    }

    JsonValue value()
    {
        space();
        if (i_ >= s_.size()) fail("unexpected end");
        JsonValue v;
        const char c = s_[i_];
        if (c == '{') {
            v.type = JsonValue::Type::Object;
            ++i_;
            // An empty object is taken before the loop, which otherwise requires a key; a trailing
            // comma, as in {"a":1,}, therefore fails in string().
            if (take('}')) return v;
            do {
                space();
                std::string key = string();
                expect(':');
                v.members.emplace_back(std::move(key), value());
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            v.type = JsonValue::Type::Array;
            ++i_;
            if (take(']')) return v;
            do {
                v.items.push_back(value());
            } while (take(','));
            expect(']');
        } else if (c == '"') {
            v.type = JsonValue::Type::String;
            v.text = string();
        } else if (c == 't' || c == 'f') {
            v.type = JsonValue::Type::Bool;
            v.boolean = c == 't';
            word(v.boolean ? "true" : "false");
        } else if (c == 'n') {
            // The type stays Null, its default.
            word("null");
        } else {
            v.type = JsonValue::Type::Number;
            v.text = numberText();
            // strtod reads text already checked against the grammar; `text` itself is kept so 1
            // and 1.0 stay apart.
            v.number = std::strtod(v.text.c_str(), nullptr);
        }
        return v;
    }

    // Follows the JSON number grammar: optional minus, then a lone 0 or a run of digits, then
    // optional fraction and exponent, each needing at least one digit. For "-1.5e+3" it takes '-',
    // '1', ".5", then "e+3". A leading zero ends the integer part, so "01" stops after the 0 and
    // the caller rejects the 1.
    std::string numberText()
    {
        const size_t start = i_;
        auto digits = [&] {
            const size_t from = i_;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
            if (i_ == from) fail("expected a digit");
        };
        if (s_[i_] == '-') ++i_;
        if (i_ < s_.size() && s_[i_] == '0') {
            ++i_;
        } else {
            digits();
        }
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            digits();
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
            digits();
        }
        return s_.substr(start, i_ - start);
    }

    // Reads exactly four hex digits, most significant first: "00e9" gives 0xE9.
    unsigned hex4()
    {
        if (i_ + 4 > s_.size()) fail("short \\u escape");
        unsigned code = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = s_[i_++];
            code <<= 4;
            if (h >= '0' && h <= '9')
                code |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                code |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                code |= static_cast<unsigned>(h - 'A' + 10);
            else
                fail("bad \\u escape");
        }
        return code;
    }

    // Encodes one code point in UTF-8 by its range: 0xE9 takes the two-byte form, 0xC3 0xA9, and
    // code points from 0x10000 up take four bytes.
    static void appendUtf8(std::string& out, unsigned code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string string()
    {
        if (i_ >= s_.size() || s_[i_] != '"') fail("expected a string");
        ++i_;
        std::string out;
        while (true) {
            if (i_ >= s_.size()) fail("unterminated string");
            // Read as unsigned so bytes from 0x80 up pass through unchanged instead of failing the
            // control-character check.
            const unsigned char c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') return out;
            if (c < 0x20) fail("control character in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (i_ >= s_.size()) fail("unterminated escape");
            const char e = s_[i_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code = hex4();
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (s_.compare(i_, 2, "\\u") != 0) fail("lone surrogate");
                    i_ += 2;
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) fail("bad surrogate pair");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    fail("lone surrogate");
                }
                appendUtf8(out, code);
                break;
            }
            default: fail("bad escape");
            }
        }
    }

    const std::string& s_;
    // Offset of the next unread character; every error message reports it.
    size_t i_ = 0;
};

// The first member called `name`, or nullptr.
const JsonValue* findMember(const JsonValue& object, const std::string& name)
{
    for (const auto& member : object.members) {
        if (member.first == name) return &member.second;
    }
    return nullptr;
}

}  // namespace

const JsonValue& JsonValue::at(const std::string& name) const
{
    if (const JsonValue* member = findMember(*this, name)) return *member;
    throw std::out_of_range("no member " + name);
}

bool JsonValue::has(const std::string& name) const
{
    return findMember(*this, name) != nullptr;
}

// Elements without a "name" member are passed over, and the first match wins.
const JsonValue& JsonValue::named(const std::string& name) const
{
    for (const JsonValue& item : items) {
        if (item.has("name") && item.at("name").text == name) return item;
    }
    throw std::out_of_range("no element named " + name);
}

// Object members compare regardless of their order; numbers by their text.
bool operator==(const JsonValue& a, const JsonValue& b)
{
    // The number field is not compared, so numbers are equal only when their text matches: 1 and
    // 1.0 differ, as do 100 and 1e2.
    if (a.type != b.type || a.boolean != b.boolean || a.text != b.text || a.items != b.items ||
        a.members.size() != b.members.size()) {
        return false;
    }
    // With equal counts, every member of `a` must have an equal namesake in `b`, found by first
    // match, in any position.
    for (const auto& member : a.members) {
        if (!b.has(member.first) || b.at(member.first) != member.second) return false;
    }
    return true;
}

JsonValue parseJson(const std::string& document)
{
    return Parser(document).document();
}

}  // namespace test
}  // namespace tools
}  // namespace vitrel
