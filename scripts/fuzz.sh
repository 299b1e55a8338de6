#!/usr/bin/env bash
# Fuzzes the definition parser with libFuzzer for the given number of
# seconds (300 by default), from its seed corpus and with its dictionary.
# Builds with clang, CPU only, into build-fuzz/; crashes are written there.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
bash scripts/deps.sh
if ! command -v clang++ > /dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a > /dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq clang libclang-rt-dev
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVITREL_CPU_ONLY=ON \
  -DVITREL_FUZZ=ON -DVITREL_BUILD_BENCHMARKS=OFF ${CMAKE_ARGS:-}
cmake --build build-fuzz --parallel "$(nproc)" --target definition_parser_fuzz
cd build-fuzz/fuzz
mkdir -p definition_parser_fuzz_found
./definition_parser_fuzz -dict=definition_parser_fuzz.dict -max_len=65536 -max_total_time="$seconds" \
  -rss_limit_mb=2048 definition_parser_fuzz_found definition_parser_fuzz_corpus
