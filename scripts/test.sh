#!/usr/bin/env bash
# Runs every test: set-up, the release build's tests and Python tests, then the unit tests again under ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export PATH="$root/.venv/bin:$PATH"

echo "== include layers"
"$root/.venv/bin/python" "$root/scripts/check_layers.py"

"$root/scripts/build.sh" release
echo "== tests (release build)"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")

echo "== Python tests (release build)"
# pytest exits with 5 when it collects no test; that is no failure.
status=0
TOLVANE_BINARY="$root/build/tolvane" "$root/.venv/bin/python" -m pytest -q -p no:cacheprovider "$root/tests" || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 5 ]; then exit "$status"; fi

echo "== SDK runtime under pydantic 1.10"
"$root/.venv-pydantic1/bin/python" -m pytest -q -p no:cacheprovider "$root/tests/runtime"

echo "== SDK runtime: ruff check and mypy (pydantic 2, then pydantic 1.10)"
"$root/.venv/bin/python" "$root/scripts/check_runtime.py"
"$root/.venv-pydantic1/bin/python" "$root/scripts/check_runtime.py"

"$root/scripts/build.sh" asan
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)")

echo "== fuzzing (libFuzzer, clang; each target for TOLVANE_FUZZ_SECONDS, default 30)"
"$root/scripts/fuzz.sh" "${TOLVANE_FUZZ_SECONDS:-30}"
