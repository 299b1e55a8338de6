#!/usr/bin/env bash
# Builds without CUDA under sanitizers, in a folder of its own, and runs the
# tests there.
#   bash scripts/sanitize.sh           AddressSanitizer and UndefinedBehaviorSanitizer
#                                      into build-asan/, every test
#   bash scripts/sanitize.sh thread    ThreadSanitizer into build-tsan/, the host
#                                      and render tests
# Any report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-address}" in
  address) sanitizers=address,undefined; folder=build-asan; suites=(.) ;;
  # The test folders whose renders run on several threads; only they are built.
  thread) sanitizers=thread; folder=build-tsan; suites=(tests/host tests/render) ;;
  *) echo "usage: $0 [address|thread]" >&2; exit 2 ;;
esac
# -O1 and line tables only: the sanitizers' reports keep their file and line,
# and the build takes about half the time of -O2 -g.
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DVITREL_CPU_ONLY=ON \
  -DVITREL_SANITIZE="$sanitizers" -DVITREL_BUILD_BENCHMARKS=OFF -DVITREL_WERROR="${VITREL_WERROR:-OFF}" \
  ${CMAKE_ARGS:-}
if [ "${suites[*]}" = . ]; then
  cmake --build "$folder" --parallel "$(nproc)"
else
  cmake --build "$folder" --parallel "$(nproc)" --target "${suites[@]/%//all}"
fi
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
for suite in "${suites[@]}"; do
  ctest --test-dir "$folder/$suite" --output-on-failure --no-tests=error --parallel "$(nproc)"
done
