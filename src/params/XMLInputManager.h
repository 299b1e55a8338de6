#pragma once

#include <map>
#include <string>

#include "definition/XMLEffectDefinition.h"

namespace OFX {
class ClipDescriptor;
class ImageEffectDescriptor;
}  // namespace OFX

namespace vitrel {

// Defines the effect's clips from the inputs of its definition during
// describe-in-context: one RGBA clip per input, in document order, then the
// output clip. Holds no state; use one per describe-in-context call.
class XMLInputManager {
public:
    XMLInputManager();

    // Defines every input clip and "Output". Fills `borderModeMap` with each
    // created input's border mode under its name. Returns false (and leaves
    // the clips already defined in place) when a clip cannot be defined;
    // never throws.
    bool createInputs(const XMLEffectDefinition& definition, OFX::ImageEffectDescriptor& descriptor,
                      std::map<std::string, std::string>& borderModeMap);

    // Defines the clip of one input; null when the host refused it.
    OFX::ClipDescriptor* createClip(const XMLEffectDefinition::InputDef& input, OFX::ImageEffectDescriptor& descriptor);
};

}  // namespace vitrel
