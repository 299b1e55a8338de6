#!/usr/bin/env bash
# Installs missing packages, builds, and prints what the glass effect's
# bundle describes to its host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
bundle=build/bundles/vitrel_v4.ofx.bundle
if [ ! -d "$bundle" ]; then
  echo "run.sh: $bundle was not built" >&2
  exit 1
fi
build/bin/vitrel-render --describe "$bundle"
