/*
 * Turns an overlay's colour text into RGB channels in 0..1, plus a flag saying whether the
 * document gave a colour. parseOverlayColor picks the form from the content. A leading '#' selects
 * hex channels, a comma anywhere selects real-number channels, and anything else is looked up in
 * lowercase in a fixed table of names. Every path starts from white, so any part that cannot be
 * read stays at 1.0.
 */
#include "definition/OverlayColor.h"

#include "definition/XMLNumbers.h"
#include "log/Logger.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace vitrel {

namespace {

using OverlayColorDef = XMLEffectDefinition::OverlayColorDef;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One channel from `count` hexadecimal digits; unreadable digits give 1.0.
float hexChannel(const std::string& text, std::size_t offset, std::size_t count)
{
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int digit = hexDigit(text[offset + i]);
        if (digit < 0) return 1.0f;
        value = value * 16 + digit;
    }
    // Single digits are widened by 17: "#f80" gives f to 255 (1.0), 8 to 136 (about 0.533) and 0
    // to 0.
    if (count == 1) value *= 17;
    return static_cast<float>(value) / 255.0f;
}

// "r,g,b" reals, each after optional blanks and directly followed by the
// comma; reading stops at the first channel that cannot be read, which keeps
// its 1.0 like every later one.
void readCommaColor(const std::string& text, OverlayColorDef& color)
{
    float* channels[] = {&color.r, &color.g, &color.b};
    const char* cursor = text.c_str();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (*cursor != ',') return;
            ++cursor;
        }
        const char* end = nullptr;
        double value = XMLNumbers::readLeadingNumber(cursor, &end);
        if (end == cursor) return;
        *channels[i] = static_cast<float>(value);
        cursor = end;
    }
}

const std::unordered_map<std::string, OverlayColorDef>& namedColors()
{
    static const std::unordered_map<std::string, OverlayColorDef> colors = {
        {"red", {1.0f, 0.0f, 0.0f, true}},     {"green", {0.0f, 1.0f, 0.0f, true}},
        {"blue", {0.0f, 0.0f, 1.0f, true}},    {"cyan", {0.0f, 1.0f, 1.0f, true}},
        {"magenta", {1.0f, 0.0f, 1.0f, true}}, {"yellow", {1.0f, 1.0f, 0.0f, true}},
        {"white", {1.0f, 1.0f, 1.0f, true}},   {"black", {0.0f, 0.0f, 0.0f, true}},
        {"gray", {0.5f, 0.5f, 0.5f, true}},    {"grey", {0.5f, 0.5f, 0.5f, true}},
        {"orange", {1.0f, 0.5f, 0.0f, true}},  {"purple", {0.5f, 0.0f, 0.5f, true}},
        {"pink", {1.0f, 0.5f, 0.5f, true}},
    };
    return colors;
}

}  // namespace

OverlayColorDef parseOverlayColor(const std::string& text)
{
    OverlayColorDef color;
    if (text.empty()) return color;
    color.specified = true;

    if (text[0] == '#') {
        // Only lengths 7 and 4 are read; "#abcde" or a lone "#" stays white yet still counts as
        // specified.
        if (text.size() == 7) {
            color.r = hexChannel(text, 1, 2);
            color.g = hexChannel(text, 3, 2);
            color.b = hexChannel(text, 5, 2);
        } else if (text.size() == 4) {
            color.r = hexChannel(text, 1, 1);
            color.g = hexChannel(text, 2, 1);
            color.b = hexChannel(text, 3, 1);
        }
        return color;
    }
    // A comma anywhere selects this form: "1,0,0" gives red, while "0.5, x" gives r 0.5 and leaves
    // g and b at white's 1.0.
    if (text.find(',') != std::string::npos) {
        readCommaColor(text, color);
        return color;
    }

    // Names match in any case, so "Grey" and "GREY" both find grey.
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto found = namedColors().find(lower);
    if (found != namedColors().end()) return found->second;
    Logger::getInstance().logMessage(LogLevel::INFO, "Unknown overlay color '%s', using white", text.c_str());
    // An unknown name is still marked specified, so this white replaces the overlay kind's own
    // colour.
    return color;
}

}  // namespace vitrel
