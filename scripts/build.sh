#!/usr/bin/env bash
# Builds tolvane. Usage: build.sh [release|asan|plain-release] [cmake --build arguments...]  (default release)
#   release        build/          CMake's Release (-O3) with the unit tests: what the tests run against; its library
#                                  and binary are compiled with exactly the commands of a plain Release build
#   asan           build-asan/     clang debug build under AddressSanitizer and UndefinedBehaviorSanitizer, with the
#                                  tests and the libFuzzer targets (scripts/fuzz.sh runs them)
#   plain-release  build-release/  a user's or packager's Release build (-O3), without the tests
# Warnings are errors here (a plain CMake build only warns); ccache is used when installed. Parallel jobs:
# CMAKE_BUILD_PARALLEL_LEVEL (default: one per core). The arguments after the kind go to `cmake --build`, e.g.
# `--target tolvane`.
# Each source is compiled on its own, so that an edit compiles again only the sources it reaches (with ccache, a
# whole build is then mostly cache hits); TOLVANE_BUILD_UNITY=ON compiles in batches instead, which takes well over
# half the processor time off a whole build from nothing, as scripts/test.sh does on a fresh clone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true
cxx=${CXX:-c++}
cc=${CC:-cc}
case "$kind" in
  # TOLVANE_BUILD_TESTS=OFF leaves the unit tests out of this tree (scripts/test.sh builds and runs them in the
  # sanitizer tree only).
  release) dir="$root/build"; flags=(-DCMAKE_BUILD_TYPE=Release "-DTOLVANE_TESTS=${TOLVANE_BUILD_TESTS:-ON}") ;;
  # clang 15 or later for libFuzzer with std::source_location; the sanitizer tests and the fuzzers share this one
  # tree, so the library is compiled once for both. This is also the project's clang build.
  asan)
    dir="$root/build-asan"
    cxx=clang++-16
    cc=clang-16
    flags=(-DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON -DTOLVANE_FUZZ=ON)
    ;;
  plain-release) dir="$root/build-release"; flags=(-DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF) ;;
  *) echo "build.sh: unknown build kind $kind" >&2; exit 2 ;;
esac
flags+=(-DTOLVANE_WERROR=ON "-DTOLVANE_UNITY=${TOLVANE_BUILD_UNITY:-OFF}")
# mold links the programs in a fraction of the GNU linker's time (a quarter of its processor time for the binary),
# and an edit relinks every program of the tree; a user's build keeps the compiler's default linker.
if command -v mold >/dev/null; then
  flags+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=mold)
else
  flags+=(-DCMAKE_EXE_LINKER_FLAGS=)
fi
if command -v ccache >/dev/null; then
  # ccache caches a compile that reads a precompiled header only when told that the header's macros and the time
  # it was written do not matter (the compile commands carry everything that does); given in the launcher, so that
  # a build run with ninja alone is cached too.
  flags+=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache")
else
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
fi
# A tree configured for another compiler cannot be configured again for this one.
configured=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
if [ -n "$configured" ] && [ "$(basename "$configured")" != "$(basename "$cxx")" ]; then
  rm -rf "$dir"
fi
# Configured again whenever these flags change, so that an older build tree picks them up.
stamp="$dir/tolvane-build-flags"
# The source lists are globbed when CMake configures, so a file added or removed configures again here; the build
# tree does not glob on each build, which keeps `ninja -n` a true dry run.
sources=$(cd "$root" && { find src fuzz -name '*.cc'; find tests -name '*_test.cc'; find src/emit/runtime/templates -type f; } |
  LC_ALL=C sort | cksum)
if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${flags[*]} $sources" ]; then
  CC=$cc CXX=$cxx cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  printf '%s\n' "${flags[*]} $sources" > "$stamp"
fi
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "$@"
