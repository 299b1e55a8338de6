#!/usr/bin/env bash
# Installs missing packages, builds, and renders the demo frame: the glass
# effect over the built-in test chart and lettering, with bevel and ripples,
# noise, frost, chromatic aberration and two lights on. Prints where the PNG is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
bundle=build/bundles/vitrel_v4.ofx.bundle
if [ ! -d "$bundle" ]; then
  echo "run.sh: $bundle was not built" >&2
  exit 1
fi
output=build/demo/vitrel_demo.png
mkdir -p "$(dirname "$output")"
build/bin/vitrel-render --demo \
  --set alpha_softness=12 --set refractive_index=220 \
  --set chromatic_aberration_enable=on --set color_spread=0.35 --set edge_mode=Mirror \
  --set imperfection_enable=on --set imperfection_amplitude=0.6 --set imperfection_scale=12 \
  --set imperfection_octaves=4 --set frosted_preblur=3 --set glass_color=0.92,0.97,1 \
  --set lighting_enable=on --set light2_enable=on --set specular_exponent=12 \
  --set bevel_enable=on --set bevel_height=0.25 --set bevel_distance=0.12 --set bevel_ripple_enable=on \
  --output "$output" "$bundle"
echo "run.sh: the demo frame is in $(pwd)/$output"
