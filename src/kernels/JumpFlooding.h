#pragma once
// What the jump-flooding kernel (jfa_core.cu) and its CPU run form
// (CpuJfaRun.h) share: the order of the neighbours and the values the field
// holds where a pixel has no seed yet or is one.

#include "gpu/Device.h"

// The eight neighbours, in the order both seeding and flooding visit them.
__constant__ const int2 JFA_OFFSETS[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

constexpr float JFA_NO_SEED = -2.0f;
constexpr float JFA_UNKNOWN_DISTANCE = 1e10f;
constexpr float JFA_EDGE_DISTANCE = 0.001f;
