#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in the sanitizer tree build-asan/ (scripts/build.sh asan) and runs each
# fuzzer (YAML composer, JSON-text reader, schema readers, normalisation steps, document lowering, JSON-text
# documents, configuration reader, Python text normaliser), each with inputs of up to 1 MB, so the size limits of the
# readers are reached too; as many fuzzers run at once as there are cores (TOLVANE_FUZZ_JOBS, else
# CMAKE_BUILD_PARALLEL_LEVEL, else one per core).
# Usage: fuzz.sh [seconds per fuzzer] (default 60). A crash stops it with a non-zero status and leaves the input in
# build-asan/fuzz-artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${TOLVANE_FUZZ_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
dir="$root/build-asan"
"$root/scripts/build.sh" asan --target yaml-fuzz json-text-fuzz schema-fuzz normalise-fuzz json-document-fuzz \
  config-fuzz python-text-fuzz lowering-fuzz
artifacts="$dir/fuzz-artifacts"
mkdir -p "$artifacts"

# run_fuzzer TARGET SEED_NAME DESCRIPTION DICTIONARY SEED_DIR...: runs one fuzzer; its report goes to TARGET.log,
# and its last lines are printed when it ends.
run_fuzzer() {
  local target=$1 name=$2 description=$3 dict=$4
  shift 4
  local corpus="$dir/fuzz-corpus/$name"
  mkdir -p "$corpus"
  if "$dir/$target" -max_total_time="$seconds" -max_len=1048576 -timeout=10 -rss_limit_mb=2048 \
    -dict="$dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$corpus" "$@" 2> "$dir/$target.log"; then
    echo "== fuzzed $description for ${seconds}s"
    tail -n 12 "$dir/$target.log"
  else
    echo "== fuzzing $description failed" >&2
    tail -n 60 "$dir/$target.log" >&2
    return 1
  fi
}

# Up to $jobs fuzzers at once; the first to fail ends the run once those running have ended.
running=0
failed=0
fuzz() {
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  [ "$failed" -eq 0 ] || return 0
  run_fuzzer "$@" &
  running=$((running + 1))
}

fuzz yaml-fuzz yaml "the YAML composer" "$root/fuzz/yaml.dict" "$root/fuzz/seeds/yaml" "$root/examples"
fuzz json-text-fuzz json_text "the JSON-text reader" "$root/fuzz/json_text.dict" "$root/fuzz/seeds/json_text"
fuzz schema-fuzz schema "the schema readers" "$root/fuzz/yaml.dict" "$root/fuzz/seeds/schema"
fuzz normalise-fuzz normalise "the normalisation steps" "$root/fuzz/yaml.dict" \
  "$root/tests/openapi/passes/fixtures" "$root/examples"
fuzz lowering-fuzz lowering "the document lowering" "$root/fuzz/yaml.dict" "$root/tests/ir/api/fixtures" \
  "$root/examples"
fuzz json-document-fuzz json_document "documents written as JSON text" "$root/fuzz/json_document.dict" \
  "$root/fuzz/seeds/json_document"
fuzz config-fuzz config "the configuration reader" "$root/fuzz/yaml.dict" "$root/fuzz/seeds/config"
fuzz python-text-fuzz python_text "the Python text normaliser" "$root/fuzz/python_text.dict" \
  "$root/fuzz/seeds/python_text"
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
