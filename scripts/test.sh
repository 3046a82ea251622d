#!/usr/bin/env bash
# Runs every test: set-up, the release build's tests, then the unit tests again under ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export PATH="$root/.venv/bin:$PATH"

"$root/scripts/build.sh" release
echo "== tests (release build)"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")

"$root/scripts/build.sh" asan
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)")

echo "== fuzzing (libFuzzer, clang)"
"$root/scripts/fuzz.sh" "${TOLVANE_FUZZ_SECONDS:-60}"
