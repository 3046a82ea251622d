#!/usr/bin/env bash
# Writes anew the expected dumps of the normalisation-pass fixtures (tests/openapi/passes/fixtures/*) with
# the built dump-document program. Review every changed line before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool="$root/build/dump-document"
[ -x "$tool" ] || { echo "update_pass_goldens.sh: build first (scripts/build.sh)" >&2; exit 1; }
for dir in "$root"/tests/openapi/passes/fixtures/*/; do
  dir=${dir%/}
  spec="$dir/openapi.yaml"
  [ -f "$spec" ] || spec="$dir/openapi.json"
  rm -f "$dir/expected.json" "$dir/expected.err"
  if "$tool" --compact "$spec" >"$dir/expected.json" 2>"$dir/stderr.tmp"; then
    rm -f "$dir/stderr.tmp"
  else
    rm -f "$dir/expected.json"
    grep -v '^dump-document: ' "$dir/stderr.tmp" | sed "s|$dir|{dir}|g" >"$dir/expected.err"
    rm -f "$dir/stderr.tmp"
  fi
done
