#pragma once

#include <string>

// A small definition document: an `effect` element with a name and category
// around the given sections.
inline std::string effectDocument(const std::string& sections)
{
    return "<effect name=\"Fixture\" category=\"Tests\">" + sections + "</effect>";
}

// The same with an empty pipeline after the sections, for documents that
// test other sections.
inline std::string documentWith(const std::string& sections)
{
    return effectDocument(sections + "<pipeline/>");
}
