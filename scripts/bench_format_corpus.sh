#!/usr/bin/env bash
# Times the formatting step of `tolvane generate` on the largest corpus document against one `ruff format` run over
# the same modules, best of 5 each. The formatting time is a generation with the real ruff less one with a ruff
# that leaves every batch as it is. Usage: bench_format_corpus.sh [BINARY] [DOCUMENT]
# (defaults: build/tolvane and the largest document of tests/corpus; ruff from .venv/bin, else PATH)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/tolvane}
shopt -s nullglob
corpus=$root/tests/corpus
document=${2:-$(ls -SL "$corpus"/*.json "$corpus"/*.yaml "$corpus"/*.yml | head -1)}
ruff=$(PATH="$root/.venv/bin:$PATH" command -v ruff) || { echo "bench_format_corpus.sh: ruff not found" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/real-bin" "$work/noop-bin"
ln -s "$ruff" "$work/real-bin/ruff"
printf '#!/bin/sh\nexit 0\n' > "$work/noop-bin/ruff"
chmod +x "$work/noop-bin/ruff"

now() { date +%s%N; }
# Best wall time in microseconds of five runs of the command.
best_of_five() {
  local best= start elapsed
  for _ in 1 2 3 4 5; do
    rm -rf "$work/out" "$work/copy"
    start=$(now)
    "$@" >/dev/null 2>&1
    elapsed=$(( ($(now) - start) / 1000 ))
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
  done
  echo "$best"
}
generate() { (cd "$work" && PATH="$1" "$binary" --no-config generate --spec "$document" --output out); }
format_copy() {
  cp -r "$work/tree" "$work/copy" && "$ruff" format --no-cache --quiet --isolated --line-length 120 "$work/copy"
}

with_ruff=$(best_of_five generate "$work/real-bin")
without_ruff=$(best_of_five generate "$work/noop-bin")
# The unformatted modules that the step formats: the tree less the fixed core modules and default clients.
generate "$work/noop-bin" >/dev/null 2>&1
cp -r "$work/out/src" "$work/tree"
find "$work/tree" -path '*/core/*' ! -name client_wrapper.py -type f -delete
rm -f "$work"/tree/*/_default_clients.py
modules=$(find "$work/tree" -name '*.py' | wc -l)
# The copy that each timed ruff run starts with is not part of its time.
start=$(now)
cp -r "$work/tree" "$work/copy"
copy_time=$(( ($(now) - start) / 1000 ))
rm -rf "$work/copy"
one_run=$(( $(best_of_five format_copy) - copy_time ))
formatting=$(( with_ruff - without_ruff ))
printf '%s: %d modules; formatting in generate %d.%03d ms, one ruff run over the same modules %d.%03d ms' \
  "$(basename "$document")" "$modules" $((formatting / 1000)) $((formatting % 1000)) $((one_run / 1000)) \
  $((one_run % 1000))
if [ "$one_run" -gt 0 ]; then
  printf ' (%d.%02dx)' $((formatting / one_run)) $(( (formatting * 100 / one_run) % 100 ))
fi
echo
