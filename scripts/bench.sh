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

# ---- End-to-end generation: our own time apart from formatting, against openapi-python-client, and the import
# time of the generated SDK. Needs ruff on PATH (set above); the comparison generator is installed, pinned, into
# a virtual environment of its own under build/, never into the project's .venv.
echo "== end-to-end generate (the largest corpus document and a generated document of 1,500 schemas and 200 operations)"
e2e=$(mktemp -d)
trap 'rm -rf "$e2e"' EXIT
python3 "$root/scripts/gen_bench_document.py" "$e2e/bench_api.json"
largest=$(ls -S "$corpus"/*.yaml "$corpus"/*.yml "$corpus"/*.json 2>/dev/null | head -1 || true)
opc_version=0.29.1
opc_venv="$build/bench-openapi-python-client-$opc_version"
if [ ! -x "$opc_venv/bin/openapi-python-client" ]; then
  rm -rf "$opc_venv"
  python3 -m venv "$opc_venv"
  "$opc_venv/bin/python" -m pip install -q --disable-pip-version-check "openapi-python-client==$opc_version"
fi

# wall_ms COMMAND...: runs the command (its output discarded) and prints its wall-clock time in milliseconds,
# or "failed".
wall_ms() {
  local start=$(date +%s%N)
  if "$@" >/dev/null 2>&1; then echo $((($(date +%s%N) - start) / 1000000)); else echo failed; fi
}

biggest_sdk= biggest_files=0
for spec in ${largest:+"$largest"} "$e2e/bench_api.json"; do
  name=$(basename "$spec")
  out="$e2e/ours-${name%.*}"
  "$build/bench-generate" "$spec" "$out" 3 || echo "$name: bench-generate fails"
  # The whole command, formatting included, best of three; then one ruff format run over the same tree.
  ours=
  for _ in 1 2 3; do
    t=$(wall_ms "$build/tolvane" --no-config generate --spec "$spec" --output "$out")
    if [ "$t" = failed ]; then ours=failed; break; fi
    if [ -z "$ours" ] || [ "$t" -lt "$ours" ]; then ours=$t; fi
  done
  ruff_once=$(wall_ms ruff format --line-length 120 --no-cache --quiet "$out/src")
  theirs=$(wall_ms "$opc_venv/bin/openapi-python-client" generate --path "$spec" --output-path "$e2e/theirs-${name%.*}" \
    --overwrite)
  echo "$name: tolvane generate ${ours} ms; one ruff format run over its tree ${ruff_once} ms;" \
    "openapi-python-client $opc_version ${theirs} ms"
  if [ "$ours" != failed ] && [ "$theirs" != failed ] && [ "$ours" -gt 0 ]; then
    python3 -c "import sys; print(f'  openapi-python-client / tolvane: {int(sys.argv[2]) / int(sys.argv[1]):.1f}x')" \
      "$ours" "$theirs"
  fi
  files=$(find "$out" -type f | wc -l)
  if [ "$files" -gt "$biggest_files" ]; then biggest_files=$files biggest_sdk=$out; fi
done

echo "== import time of the largest generated SDK (python -X importtime, root package)"
for package_dir in "$biggest_sdk"/src/*/; do
  package=$(basename "$package_dir")
  PYTHONPATH="$biggest_sdk/src" "$root/.venv/bin/python" -X importtime -c "import $package" 2>"$e2e/importtime.txt"
  python3 - "$e2e/importtime.txt" "$package" <<'PY'
import sys
for line in open(sys.argv[1]):
    parts = line.split("|")
    if len(parts) == 3 and parts[2].strip() == sys.argv[2] and parts[1].strip().isdigit():
        print(f"import {sys.argv[2]}: {int(parts[1]) / 1e6:.3f} s cumulative")
PY
done
