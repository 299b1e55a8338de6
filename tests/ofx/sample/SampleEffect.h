#pragma once

// The sample effect instance: renders through InvertProcessor, passes the
// source through while "enabled" is off, and on a press of "bump" rewrites
// every other parameter from its current value (so a test can check that
// each kind is read and written with its components in order). A press of
// "refresh" rebuilds the options of "mode", writes the source's size into
// "title" and the curve's middle value into "amount", and posts a message.
// When VITREL_SAMPLE_RECORD names a file, every IsIdentity writes into it
// the values the effect received, one "name value..." line per parameter.

#include <string>

#include "ofx/ImageEffect.h"

namespace sample {

class SampleEffect : public OFX::ImageEffect {
public:
    explicit SampleEffect(OfxImageEffectHandle handle);

    void render(const OFX::RenderArguments& args) override;
    bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip, double& identityTime) override;
    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName) override;

private:
    void bump(double time);
    void refresh(double time);
    void recordValues(double time);

    OFX::Clip* source_;
    OFX::Clip* output_;
};

}  // namespace sample
