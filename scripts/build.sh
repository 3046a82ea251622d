#!/usr/bin/env bash
# Builds tolvane. Usage: build.sh [release|asan|plain-release]  (default release)
#   release        build/          optimised with debug info, with the unit tests (what the tests run against)
#   asan           build-asan/     debug build under AddressSanitizer and UndefinedBehaviorSanitizer, with the tests
#   plain-release  build-release/  a user's or packager's Release build (-O3), without the tests
# Warnings are errors here (a plain CMake build only warns); ccache is used when installed. Parallel jobs:
# CMAKE_BUILD_PARALLEL_LEVEL (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
case "$kind" in
  release) dir="$root/build"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) dir="$root/build-asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON) ;;
  plain-release) dir="$root/build-release"; flags=(-DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF) ;;
  *) echo "build.sh: unknown build kind $kind" >&2; exit 2 ;;
esac
flags+=(-DTOLVANE_WERROR=ON)
if command -v ccache >/dev/null; then
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
fi
# Configured again whenever these flags change, so that an older build tree picks them up.
stamp="$dir/tolvane-build-flags"
# The source lists are globbed when CMake configures, so a file added or removed configures again here; the build
# tree does not glob on each build, which keeps `ninja -n` a true dry run.
sources=$(cd "$root" && { find src fuzz -name '*.cc'; find tests -name '*_test.cc'; find src/emit/runtime/templates -type f; } |
  LC_ALL=C sort | cksum)
if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${flags[*]} $sources" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  printf '%s\n' "${flags[*]} $sources" > "$stamp"
fi
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
