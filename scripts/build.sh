#!/usr/bin/env bash
# Configures and builds into ./build (CUDA backend included when nvcc is found).
set -euo pipefail
cd "$(dirname "$0")/.."
export PATH="$PATH:/usr/local/cuda/bin"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVITREL_WERROR="${VITREL_WERROR:-OFF}"
cmake --build build --parallel "$(nproc)"
