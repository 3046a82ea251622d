#!/usr/bin/env bash
# Builds the release binaries and runs every reading benchmark, then times loading (reading and normalising)
# each public document of the corpus, then whole generations of documents shaped like large real APIs against
# openapi-python-client, then how the cost of a generation grows with the size of a document.
# Usage: bench.sh [--generate-only | --scaling-only] [CORPUS_DIR]  (default tests/corpus)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sections=all
case "${1:-}" in
  --generate-only) sections=generate; shift ;;
  --scaling-only) sections=scaling; shift ;;
esac
corpus=${1:-$root/tests/corpus}
"$root/scripts/build.sh" release >/dev/null
build="$root/build"
if ! command -v ruff >/dev/null && [ -x "$root/.venv/bin/ruff" ]; then PATH="$root/.venv/bin:$PATH"; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure COMMAND...: runs the command (its output discarded) and prints "MS KB": its wall-clock time in
# milliseconds and the peak resident memory of its processes in kilobytes; "failed" when it fails. With
# --refusal-ok first, a tolvane refusal (exit status 1) prints "MS KB refused": the time to the refusal is still
# the cost of reading and judging the document.
measure() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys, time
refusal_ok = sys.argv[1] == "--refusal-ok"
command = sys.argv[2:] if refusal_ok else sys.argv[1:]
start = time.monotonic()
done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
elapsed = int((time.monotonic() - start) * 1000)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print({0: f"{elapsed} {peak}", 1: f"{elapsed} {peak} refused" if refusal_ok else "failed"}.get(done.returncode, "failed"))
PY
}

if [ "$sections" = all ]; then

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
"$build/bench-format" --files 2500

fi

# ---- End-to-end generation of documents shaped like large real APIs: every stage of our own, the whole
# command, one ruff format run over its tree, openapi-python-client on the same document, and peak memory. The
# comparison generator is installed, pinned, into a virtual environment of its own under build/, never into
# the project's .venv.
opc_version=0.29.1
opc_venv="$build/bench-openapi-python-client-$opc_version"
install_peer() {
  if [ ! -x "$opc_venv/bin/openapi-python-client" ]; then
    rm -rf "$opc_venv"
    python3 -m venv "$opc_venv"
    "$opc_venv/bin/python" -m pip install -q --disable-pip-version-check "openapi-python-client==$opc_version"
  fi
}

# ruff_over_emitted SPEC: prints "DISK MEMORY": the median of three `ruff format` runs, in milliseconds, over a
# fresh copy of the modules as tolvane emits them (before formatting), written on the output's file system and
# in memory (/dev/shm; "-" where there is none). That is the run that formatting the tree in place would cost:
# a run over the finished tree finds every module formatted already and writes nothing. A stand-in `ruff`
# keeps a copy of each directory that a batch run is given, then runs ruff.
ruff_over_emitted() {
  local spec=$1 shim="$work/ruff-shim" emitted="$work/emitted" results=() where copy t runs
  rm -rf "$shim" "$emitted" && mkdir -p "$shim" "$emitted"
  cat >"$shim/ruff" <<'SH'
#!/usr/bin/env bash
if [ "$1" = format ]; then
  after=
  for arg in "$@"; do
    if [ -n "$after" ] && [ -d "$arg" ]; then cp -r "$arg" "$EMITTED/$(ls "$EMITTED" | wc -l)"; fi
    [ "$arg" = -- ] && after=1
  done
fi
exec "$REAL_RUFF" "$@"
SH
  chmod +x "$shim/ruff"
  EMITTED=$emitted REAL_RUFF=$(command -v ruff) PATH="$shim:$PATH" \
    "$build/tolvane" --no-config generate --spec "$spec" --output "$work/emitted-out" >/dev/null 2>&1 || true
  rm -rf "$work/emitted-out"
  for where in "$work" /dev/shm; do
    if [ ! -w "$where" ]; then results+=(-); continue; fi
    copy=$(mktemp -d "$where/emitted-copy.XXXXXX")
    runs=()
    for _ in 1 2 3; do
      rm -rf "$copy/tree" && cp -r "$emitted" "$copy/tree" && sync
      read -r t _ <<<"$(measure ruff format --no-cache --quiet --no-respect-gitignore --line-length 120 -- \
        "$copy/tree")"
      runs+=("$t")
    done
    rm -rf "$copy"
    results+=("$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p)")
  done
  rm -rf "$shim" "$emitted"
  echo "${results[@]}"
}

# generate_against_peer SPEC: prints the stages (bench-generate, median of 3), then the best of three whole
# commands with the peak memory of the largest, one ruff run over the finished tree and over the tree as
# emitted against formatting plus writing, the peer's time and the ratio.
generate_against_peer() {
  local spec=$1 name out ours= peak=0 t kb ruff_once theirs stages fresh emitted_disk emitted_memory
  name=$(basename "$spec")
  out="$work/ours-${name%.*}"
  # Into a fresh output each time, then over its own earlier output, as a build regenerating an SDK does.
  fresh=$("$build/bench-generate" --fresh "$spec" "$out" 3) || { echo "$name: bench-generate fails"; return; }
  echo "$fresh (fresh output)"
  stages=$("$build/bench-generate" "$spec" "$out" 3) || { echo "$name: bench-generate fails"; return; }
  echo "$stages (over its earlier output)"
  for _ in 1 2 3; do
    read -r t kb <<<"$(measure "$build/tolvane" --no-config generate --spec "$spec" --output "$out")"
    if [ "$t" = failed ]; then ours=failed; break; fi
    if [ -z "$ours" ] || [ "$t" -lt "$ours" ]; then ours=$t; fi
    if [ "$kb" -gt "$peak" ]; then peak=$kb; fi
  done
  read -r ruff_once _ <<<"$(measure ruff format --line-length 120 --no-cache --quiet "$out/src")"
  read -r emitted_disk emitted_memory <<<"$(ruff_over_emitted "$spec")"
  read -r theirs _ <<<"$(measure "$opc_venv/bin/openapi-python-client" generate --path "$spec" \
    --output-path "$work/theirs-${name%.*}" --overwrite)"
  rm -rf "$work/theirs-${name%.*}"
  python3 - "$name" "$spec" "$out" "$ours" "$peak" "$ruff_once" "$theirs" "$opc_version" "$fresh" "$stages" \
    "$emitted_disk" "$emitted_memory" <<'PY'
import os, re, sys
name, spec, out, ours, peak, ruff_once, theirs, version, fresh, stages, emitted_disk, emitted_memory = sys.argv[1:]
size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(out) for f in fs)
print(f"  tolvane generate {ours} ms (best of 3); peak memory {int(peak) / 1024:.0f} MB "
      f"(document {os.path.getsize(spec) / 2**20:.1f} MB + output {size / 2**20:.1f} MB); "
      f"one ruff format run over its tree {ruff_once} ms")
def formatting_plus_writing(line):
    found = re.search(r"formatting ([0-9.]+) ms; writing ([0-9.]+) ms", line)
    return float(found[1]) + float(found[2]) if found else None
into_fresh, over_earlier = formatting_plus_writing(fresh), formatting_plus_writing(stages)
if into_fresh and over_earlier:
    def against(label, run):
        if not run.isdigit() or int(run) == 0:
            return f"{label}: -"
        return f"{label} {run} ms ({into_fresh / int(run):.2f}x, {over_earlier / int(run):.2f}x)"
    print(f"  formatting plus writing: fresh output {into_fresh:.1f} ms, over its earlier output "
          f"{over_earlier:.1f} ms; one ruff format run over the tree as emitted "
          f"{against('on the output file system', emitted_disk)}, {against('in memory', emitted_memory)}; "
          f"over the finished tree {against('', ruff_once).strip()}")
line = f"  openapi-python-client {version} {theirs} ms"
if ours != "failed" and theirs != "failed" and int(ours) > 0:
    line += f"; openapi-python-client / tolvane: {int(theirs) / int(ours):.1f}x"
print(line)
PY
  local files
  files=$(find "$out" -type f | wc -l)
  if [ "$files" -gt "$biggest_files" ]; then biggest_files=$files biggest_sdk=$out; fi
}

biggest_sdk= biggest_files=0
if [ "$sections" != scaling ]; then
  install_peer
  gen="$root/scripts/gen_bench_document.py"
  echo "== end-to-end generate, against openapi-python-client $opc_version"
  python3 "$gen" "$work/bench_api.json"
  python3 "$gen" "$work/nullable_unions_31.json" --nullable-31 --discriminated --schemas 1400 --operations 290
  python3 "$gen" "$work/form_bodies.json" --form-bodies --schemas 150 --operations 200
  python3 "$gen" "$work/many_files.json" --inline-types --schemas 820 --operations 470
  # The same document in block YAML, as large descriptions often come.
  python3 "$gen" "$work/many_files.yaml" --inline-types --schemas 820 --operations 470
  largest=$(ls -S "$corpus"/*.yaml "$corpus"/*.yml "$corpus"/*.json 2>/dev/null | head -1 || true)
  for spec in ${largest:+"$largest"} "$work/bench_api.json" "$work/nullable_unions_31.json" \
      "$work/form_bodies.json" "$work/many_files.json" "$work/many_files.yaml"; do
    echo "$(basename "$spec"):"
    generate_against_peer "$spec"
  done

  echo "== import time of the largest generated SDK (python -X importtime, root package)"
  for package_dir in "$biggest_sdk"/src/*/; do
    package=$(basename "$package_dir")
    PYTHONPATH="$biggest_sdk/src" "$root/.venv/bin/python" -X importtime -c "import $package" 2>"$work/importtime.txt"
    python3 - "$work/importtime.txt" "$package" <<'PY'
import sys
for line in open(sys.argv[1]):
    parts = line.split("|")
    if len(parts) == 3 and parts[2].strip() == sys.argv[2] and parts[1].strip().isdigit():
        print(f"import {sys.argv[2]}: {int(parts[1]) / 1e6:.3f} s cumulative")
PY
  done
fi

# scaling_line WHAT KIND N UNIT SMALL LARGE: one line of figures at n and 2n (each "MS KB", with "refused" when
# the command stopped at a refusal, or "failed") and the ratio of the times; n is a count or a number of bytes.
scaling_line() {
  python3 - "$@" <<'PY'
import sys
what, kind, n, unit, small, large = sys.argv[1:5] + [sys.argv[5].split(), sys.argv[6].split()]
size = (lambda k: f"{k:,}") if unit == "count" else (lambda k: f"{k / 2**20:g} MiB")
n, n2 = size(int(n)), size(2 * int(n))
if small[0] == "failed" or large[0] == "failed":
    print(f"{kind}: {what} fails")
else:
    ratio = int(large[0]) / max(1, int(small[0]))
    refused = " (refused: the time to the refusal)" if "refused" in small + large else ""
    print(f"{kind}: n={n} {int(small[0]):,} ms {int(small[1]) // 1024} MB; 2n={n2} {int(large[0]):,} ms "
          f"{int(large[1]) // 1024} MB; ratio {ratio:.2f}{refused}")
PY
}

# ---- Scaling: a generated document of one shape at n and at 2n; the ratio of the whole command's times says
# how cost grows with that size (twice the work should cost at most 2.3 times as much).
if [ "$sections" != generate ]; then
  echo "== scaling (whole tolvane generate at n and 2n: time, peak memory, ratio of times)"
  for row in "operations 25000" "schemas 5000" "chain 10000" "allof-chain 4000" "nesting 10000" \
      "properties 50000" "oneof-chain 3000" "ring 700" "enum 50000"; do
    read -r kind n <<<"$row"
    results=()
    for size in "$n" $((2 * n)); do
      spec="$work/scale-$kind-$size.json"
      python3 "$root/scripts/gen_bench_document.py" "$spec" --scale "$kind" "$size"
      results+=("$(measure --refusal-ok "$build/tolvane" --no-config generate --spec "$spec" --output "$work/scale-out")")
      rm -rf "$work/scale-out" "$spec"
    done
    scaling_line generation "$kind" "$n" count "${results[@]}"
  done
fi

# ---- compare on large reference files: a reference README of one shape whose size is n and 2n against
# tolvane's own (a generation of a small document on both sides); the ratio of the whole command's times says
# how the comparison's cost grows with the file (twice the bytes should cost at most about twice as much).
if [ "$sections" != generate ]; then
  echo "== compare scaling (whole tolvane compare with a reference README at n and 2n: time, peak memory, ratio)"
  project="$work/compare-project"
  mkdir -p "$project"
  # One operation, so that tolvane's README has lines of its own.
  printf '%s\n' "openapi: 3.0.0" "info: {title: Pets, version: '1'}" \
    "paths: {/pets: {get: {operationId: listPets, responses: {'200': {description: ok}}}}}" >"$project/spec.yml"
  cat >"$project/write_readme.py" <<'PY'
import sys
kind, size, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
own = open(path).read()
if kind == "short-lines":
    text = "".join(f"line {i}\n" for i in range(size // 12))
elif kind == "one-line":
    text = "x" * size
else:  # tolvane's README amid short lines: listed, not past the bound
    half = "".join(f"line {i}\n" for i in range(size // 24))
    text = half + own + half
open(path, "w").write(text)
PY
  for row in "short-lines 524288" "own-amid-short-lines 524288" "one-line 8388608" "one-line 33554432"; do
    read -r kind n <<<"$row"
    results=()
    for size in "$n" $((2 * n)); do
      printf '%s\n' "spec: spec.yml" "reference:" "  command: >-" \
        "    tolvane generate --no-config --spec \"\$TOLVANE_REFERENCE_SPEC\" --output \"\$TOLVANE_REFERENCE_OUTPUT\" >/dev/null &&" \
        "    python3 write_readme.py $kind $size \"\$TOLVANE_REFERENCE_OUTPUT/README.md\"" >"$project/tolvane.yml"
      # compare exits 3 on the mismatch it is shown.
      results+=("$(cd "$project" && PATH="$build:$PATH" measure sh -c '"$1" compare tolvane.yml; [ $? -eq 3 ]' sh \
        "$build/tolvane")")
    done
    scaling_line compare "$kind" "$n" bytes "${results[@]}"
  done
fi
