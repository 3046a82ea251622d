#!/usr/bin/env bash
# Writes anew the expected trees of the e2e cases (tests/e2e/golden/<case>/expected) with the built tolvane.
# Review every changed line before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool="$root/build/tolvane"
[ -x "$tool" ] || { echo "update_e2e_goldens.sh: build first (scripts/build.sh)" >&2; exit 1; }
export PATH="$root/.venv/bin:$PATH"
for case in "$root"/tests/e2e/golden/*/; do
  case=${case%/}
  options=()
  [ -f "$case/options.txt" ] && read -r -a options <"$case/options.txt"
  rm -rf "$case/expected"
  "$tool" --no-config generate --spec "$case/openapi.yaml" --output "$case/expected" "${options[@]}" >/dev/null
  "$root/.venv/bin/python" - "$case/expected" <<'PY'
import pathlib, sys
sys.path.insert(0, str(pathlib.Path(sys.argv[1]).parents[3]))
from tests.e2e import golden_trees  # noqa: E402
root = pathlib.Path(sys.argv[1])
kept = golden_trees.tree(root)
for path in sorted(root.rglob("*"), reverse=True):
    relative = path.relative_to(root).as_posix()
    if path.is_file() and relative not in kept:
        path.unlink()
    elif path.is_dir() and not any(path.iterdir()):
        path.rmdir()
PY
done
