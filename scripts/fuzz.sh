#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each fuzzer (YAML composer, JSON-text reader,
# schema readers, normalisation steps, document lowering, JSON-text documents, configuration reader, Python text
# normaliser), each with inputs of up to 1 MB, so the size limits of the readers are reached too.
# Usage: fuzz.sh [seconds per fuzzer] (default 60). A crash stops it with a non-zero status and leaves the input in
# build-fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir="$root/build-fuzz"
# clang 15 or later: the code uses std::source_location, which libstdc++ offers to clang only from 15 on.
cxx=clang++-16
# This build is also the project's clang build: its warnings are errors like those of g++ in build.sh.
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_FUZZ=ON -DTOLVANE_TESTS=OFF -DTOLVANE_WERROR=ON)
if command -v ccache >/dev/null; then
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
fi
stamp="$dir/tolvane-build-flags"
if [ ! -f "$dir/build.ninja" ] || ! grep -q "CMAKE_CXX_COMPILER:[A-Z]*=.*/$cxx\$" "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
fi
# The source lists are globbed when CMake configures, so a file added or removed configures again here; the build
# tree does not glob on each build, which keeps `ninja -n` a true dry run.
sources=$(cd "$root" && { find src fuzz -name '*.cc'; find tests -name '*_test.cc'; find src/emit/runtime/templates -type f; } |
  LC_ALL=C sort | cksum)
if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${flags[*]} $sources" ]; then
  CC=clang-16 CXX=$cxx cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  printf '%s\n' "${flags[*]} $sources" > "$stamp"
fi
cmake --build "$dir" --target yaml-fuzz json-text-fuzz schema-fuzz normalise-fuzz json-document-fuzz config-fuzz \
  python-text-fuzz lowering-fuzz -- -j4
mkdir -p "$dir/artifacts"

# run_fuzzer TARGET SEED_NAME DESCRIPTION DICTIONARY SEED_DIR...
run_fuzzer() {
  local target=$1 name=$2 description=$3 dict=$4
  shift 4
  local corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  echo "== fuzzing $description for ${seconds}s"
  "$dir/$target" -max_total_time="$seconds" -max_len=1048576 -timeout=10 -rss_limit_mb=2048 \
    -dict="$dict" -artifact_prefix="$dir/artifacts/" -print_final_stats=1 \
    "$corpus" "$@" 2> "$dir/$target.log" || {
    tail -n 60 "$dir/$target.log" >&2
    exit 1
  }
  tail -n 12 "$dir/$target.log"
}

run_fuzzer yaml-fuzz yaml "the YAML composer" "$root/fuzz/yaml.dict" "$root/fuzz/seeds/yaml" "$root/examples"
run_fuzzer json-text-fuzz json_text "the JSON-text reader" "$root/fuzz/json_text.dict" "$root/fuzz/seeds/json_text"
run_fuzzer schema-fuzz schema "the schema readers" "$root/fuzz/yaml.dict" "$root/fuzz/seeds/schema"
run_fuzzer normalise-fuzz normalise "the normalisation steps" "$root/fuzz/yaml.dict" \
  "$root/tests/openapi/passes/fixtures" "$root/examples"
run_fuzzer lowering-fuzz lowering "the document lowering" "$root/fuzz/yaml.dict" "$root/tests/ir/api/fixtures" \
  "$root/examples"
run_fuzzer json-document-fuzz json_document "documents written as JSON text" "$root/fuzz/json_document.dict" \
  "$root/fuzz/seeds/json_document"
run_fuzzer config-fuzz config "the configuration reader" "$root/fuzz/yaml.dict" "$root/fuzz/seeds/config"
run_fuzzer python-text-fuzz python_text "the Python text normaliser" "$root/fuzz/python_text.dict" \
  "$root/fuzz/seeds/python_text"
