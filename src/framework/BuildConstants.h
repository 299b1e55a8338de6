#pragma once

// Constants of one effect build. The framework is compiled once; each effect
// bundle defines these in a source generated from its bundle name and its
// definition document (cmake/EffectBundle.cmake), so a build for another
// effect changes only its name and document.

// The effect name, which names the log file before any definition is parsed.
extern const char* const EFFECT_NAME;

// Nominal location of the definition document inside the installed bundle;
// the plug-in identifier and the bundle name derive from it. Never opened.
extern const char* const EFFECT_DEFINITION_PATH;

// The definition document's text, NUL-terminated.
extern const char EMBEDDED_XML[];
