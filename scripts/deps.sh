#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing, and
# the German locale whose decimal comma the locale tests read numbers under.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config locales libpugixml-dev libtinyexr-dev zlib1g-dev libgtest-dev libgmock-dev
  libbenchmark-dev libopenimageio-dev libcli11-dev nlohmann-json3-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
