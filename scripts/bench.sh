#!/usr/bin/env bash
# Builds the release binaries and runs every reading benchmark, then times loading (reading and normalising)
# each public document of the corpus. Usage: bench.sh [CORPUS_DIR]  (default ../shared/corpus beside the tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$root/../shared/corpus}
"$root/scripts/build.sh" release >/dev/null
build="$root/build"

echo "== read-benchmark (generated YAML: compose, then read into the model)"
"$build/read-benchmark"
echo "== bench-yaml (generated YAML: compose only)"
"$build/bench-yaml"
echo "== bench-json-text (generated JSON: skip, and read as a raw value)"
"$build/bench-json-text"
echo "== bench-json-document (generated JSON: read into the model)"
"$build/bench-json-document"

echo "== bench-type-lowering (2,000 generated component schemas: 10-deep allOf chains, 5-way fan-out over 8 levels)"
"$build/bench-type-lowering"

echo "== bench-raw-refusals (refusal checks on the raw value tree: 2^20 reference paths; 50,000 schemas)"
"$build/bench-raw-refusals"
refusal_docs=$(mktemp -d)
"$build/bench-raw-refusals" --write "$refusal_docs" >/dev/null
for doc in diamonds wide; do
  start=$(date +%s%N)
  "$build/tolvane" --no-config generate --spec "$refusal_docs/$doc.json" --output "$refusal_docs/out" \
    >/dev/null 2>&1 || true
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  echo "tolvane generate $doc.json (stops after the refusal checks and the load): $elapsed ms"
done
rm -rf "$refusal_docs"

echo "== bench-lowering (load, then lower the whole API: the generated 3 MB JSON document and each corpus document)"
shopt -s nullglob
"$build/bench-lowering" "$corpus"/*.yaml "$corpus"/*.yml "$corpus"/*.json

echo "== dump-document (load and normalise; best of 5 runs, wall clock)"
shopt -s nullglob
for spec in "$corpus"/*.yaml "$corpus"/*.yml "$corpus"/*.json; do
  best=
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$build/dump-document" "$spec" >/dev/null 2>&1 || { echo "$(basename "$spec"): fails to load"; continue 2; }
    elapsed=$(( ($(date +%s%N) - start) / 1000 ))
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
  done
  printf '%s (%s bytes): %d.%03d ms\n' "$(basename "$spec")" "$(stat -c %s "$spec")" $((best / 1000)) $((best % 1000))
done

echo "== SDK runtime imports (python -X importtime)"
"$root/.venv/bin/python" "$root/scripts/runtime_importtime.py"

echo "== bench-format (2,500 generated modules: batched formatting against one ruff run over the tree)"
if ! command -v ruff >/dev/null && [ -x "$root/.venv/bin/ruff" ]; then PATH="$root/.venv/bin:$PATH"; fi
"$build/bench-format" --files 2500
