#pragma once

// Writes one JSON document to a stream, indented two spaces per level.
// Arrays opened as inline stay on one line, which keeps short value lists
// (a property's values, a control point) readable. Strings are escaped and
// invalid UTF-8 is replaced by U+FFFD, so the output always parses.

#include <ostream>
#include <string>
#include <vector>

namespace vitrel {
namespace tools {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void beginObject();
    void endObject();
    void beginArray(bool inlineValues = false);
    void endArray();
    // The name of the next member of the current object.
    void key(const std::string& name);

    void value(const std::string& text);
    void value(const char* text) { value(std::string(text ? text : "")); }
    void value(double number);
    void value(int number);
    void value(unsigned int number);
    void value(bool flag);
    void null();

    // Shortest text that reads back as the same double, with ".0" added to
    // whole numbers so that they stay recognisably floating point; JSON has
    // no infinity or NaN, so those become null.
    static std::string formatDouble(double number);
    static std::string quote(const std::string& text);

private:
    struct Level {
        bool inlineValues;
        int count;
    };
    void beforeValue();
    void close(char bracket);
    void newline();
    bool inlineHere() const;

    std::ostream& out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

}  // namespace tools
}  // namespace vitrel
