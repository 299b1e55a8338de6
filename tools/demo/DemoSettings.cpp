/*
 * Keeps the demo's parameter settings in one function-local static table, built on the first call
 * and returned by reference on every later call. Each entry pairs a parameter name with one
 * number, except glass_color, which has three.
 */
#include "DemoFrame.h"

namespace vitrel::demo {

const std::vector<DemoSetting>& demoSettings()
{
    static const std::vector<DemoSetting> settings = {
        {"alpha_softness", {12.0}},
        {"refractive_index", {220.0}},
        {"chromatic_aberration_enable", {1.0}},
        {"color_spread", {0.35}},
        {"edge_mode", {1.0}},
        {"imperfection_enable", {1.0}},
        {"imperfection_amplitude", {0.6}},
        {"imperfection_scale", {12.0}},
        {"imperfection_octaves", {4.0}},
        {"frosted_preblur", {3.0}},
        {"glass_color", {0.92, 0.97, 1.0}},
        {"lighting_enable", {1.0}},
        {"light2_enable", {1.0}},
        {"specular_exponent", {12.0}},
        {"bevel_enable", {1.0}},
        {"bevel_height", {0.25}},
        {"bevel_distance", {0.12}},
        {"bevel_ripple_enable", {1.0}},
    };
    return settings;
}

}  // namespace vitrel::demo
