#include "ofx/ChoiceOptions.h"

#include <vector>

namespace OFX {
namespace Private {
namespace {

std::vector<std::string> options(const PropertySet& props)
{
    std::vector<std::string> names;
    for (int i = 0; i < choiceOptionCount(props); ++i) names.push_back(props.getString(kOfxParamPropChoiceOption, i));
    return names;
}

// The hint without the trailing block of option lines for `options`; the
// hint itself when it has no such block.
std::string hintWithoutOptionLines(const std::string& hint, const std::vector<std::string>& options)
{
    std::string text = hint;
    bool removed = false;
    for (size_t newline = text.rfind('\n'); newline != std::string::npos; newline = text.rfind('\n')) {
        bool optionLine = false;
        for (const std::string& option : options) {
            optionLine = optionLine || text.compare(newline + 1, option.size() + 2, option + ": ") == 0;
        }
        if (!optionLine) break;
        text.erase(newline);
        removed = true;
    }
    // The option lines are set off by an empty line; without one they are the plug-in's own text.
    if (!removed || text.empty() || text.back() != '\n') return hint;
    text.pop_back();
    return text;
}

}  // namespace

int choiceOptionCount(const PropertySet& props)
{
    return props.getDimension(kOfxParamPropChoiceOption);
}

void appendChoiceOption(const PropertySet& props, const std::string& option, const std::string& label)
{
    props.setString(kOfxParamPropChoiceOption, option, choiceOptionCount(props));
    if (label.empty()) return;
    const std::string hint = props.getStringOr(kOfxParamPropHint, "");
    // Read from the hint rather than counted, so that lines written by the
    // descriptor, or before the plug-in replaced the hint, are accounted for.
    const bool firstLine = hintWithoutOptionLines(hint, options(props)) == hint;
    props.setString(kOfxParamPropHint, hint + (firstLine ? "\n\n" : "\n") + option + ": " + label);
}

void resetChoiceOptions(const PropertySet& props)
{
    const std::string hint = props.getStringOr(kOfxParamPropHint, "");
    const std::string kept = hintWithoutOptionLines(hint, options(props));
    if (kept != hint) props.setString(kOfxParamPropHint, kept);
    props.reset(kOfxParamPropChoiceOption);
}

}  // namespace Private
}  // namespace OFX
