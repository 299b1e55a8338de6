/*
 * Defines the effect's clips from its definition's inputs. createInputs walks the inputs in
 * document order and has createClip define each one as an RGBA, tiled clip that reads only the
 * current frame, then defines the output clip last. Each created input's border mode is recorded
 * under its name for later lookup. A null clip or any exception stops the walk with false, and
 * both methods catch and log every exception so none reaches the host.
 */
#include "params/XMLInputManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "log/Logger.h"
#include "ofx/ImageEffectDescriptor.h"

namespace vitrel {

namespace {

// Hosts route a mask clip to their mask/matte input widgets, so inputs whose
// name says mask or matte are flagged as such.
bool namesAMask(const std::string& name)
{
    // Lowercasing first lets "Mask", "MATTE" or "TrackMask" match the same way as lower-case
    // names.
    std::string lower = name;
    // Passing each byte through unsigned char keeps tolower defined for bytes above 127, such as
    // those of UTF-8 names.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // This is a substring test, so "trackmask" and "alphamatte" are flagged, and so is any name
    // merely containing "mask".
    return lower.find("mask") != std::string::npos || lower.find("matte") != std::string::npos;
}

}  // namespace

XMLInputManager::XMLInputManager()
{
    Logger::getInstance().logMessage(LogLevel::DEBUG, "XMLInputManager::constructor");
}

bool XMLInputManager::createInputs(const XMLEffectDefinition& definition, OFX::ImageEffectDescriptor& descriptor,
                                   std::map<std::string, std::string>& borderModeMap)
{
    Logger& log = Logger::getInstance();
    try {
        const auto& inputs = definition.getInputs();
        log.logMessage(LogLevel::DEBUG, "[DEBUG] XMLInputManager: Creating %d input clips from XML",
                       static_cast<int>(inputs.size()));

        for (const auto& input : inputs) {
            // The first refused input ends the walk: the clips before it stay defined, and it gets
            // no border-mode entry.
            if (createClip(input, descriptor) == nullptr) {
                log.logMessage(LogLevel::DEBUG, "XMLInputManager: ERROR - createClip returned null for '%s'",
                               input.name.c_str());
                return false;
            }
            // Keyed by name, so a repeated input name keeps only the last border mode.
            borderModeMap[input.name] = input.borderMode;
        }

        // Defined only after every input succeeded, so a failed input leaves the effect with no
        // output clip.
        OFX::ClipDescriptor* output = descriptor.defineClip(kOfxImageEffectOutputClipName);
        if (output == nullptr) {
            log.logMessage(LogLevel::DEBUG, "XMLInputManager: ERROR - output clip creation returned null");
            return false;
        }
        output->addSupportedComponent(OFX::ePixelComponentRGBA);
        output->setSupportsTiles(true);

        log.logMessage(LogLevel::INFO, "✓ XML clips created successfully!");
        return true;
    } catch (const std::exception& e) {
        log.logMessage(LogLevel::DEBUG, "XMLInputManager: EXCEPTION in createInputs: %s", e.what());
    } catch (...) {
        log.logMessage(LogLevel::DEBUG, "XMLInputManager: UNKNOWN EXCEPTION in createInputs");
    }
    return false;
}

OFX::ClipDescriptor* XMLInputManager::createClip(const XMLEffectDefinition::InputDef& input,
                                                 OFX::ImageEffectDescriptor& descriptor)
{
    Logger& log = Logger::getInstance();
    try {
        OFX::ClipDescriptor* clip = descriptor.defineClip(input.name);
        if (clip == nullptr) {
            log.logMessage(LogLevel::DEBUG, "XMLInputManager: ERROR - defineClip returned null for '%s'",
                           input.name.c_str());
            return nullptr;
        }
        clip->addSupportedComponent(OFX::ePixelComponentRGBA);
        // Declares that the effect fetches images only at the render time, never from other
        // frames.
        clip->setTemporalClipAccess(false);
        clip->setSupportsTiles(true);
        clip->setOptional(input.optional);
        if (namesAMask(input.name)) {
            clip->setIsMask(true);
        }
        return clip;
    } catch (const std::exception& e) {
        log.logMessage(LogLevel::DEBUG, "XMLInputManager: EXCEPTION in createClip for '%s': %s", input.name.c_str(),
                       e.what());
    } catch (...) {
        log.logMessage(LogLevel::DEBUG, "XMLInputManager: UNKNOWN EXCEPTION in createClip for '%s'",
                       input.name.c_str());
    }
    return nullptr;
}

}  // namespace vitrel
