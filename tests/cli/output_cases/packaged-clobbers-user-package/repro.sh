#!/bin/bash
# a packaged generation replaces a src/<package>/ that tolvane never wrote, and overwrites the user's
# README.md and pyproject.toml; a tolvane.yml with `output: ..` does it to the directory above (here a fake $HOME),
# which the flat layout refuses. FAULT when the user's module is gone.
. "$(dirname "$0")/../lib.sh"
mkdir -p home/src/acme home/repo
echo 'SERVER_CODE = 1' > home/src/acme/server.py          # the user's own package, same name as the title gives
echo '[project]\nname = "my-server"' > home/pyproject.toml
petstore_like home/repo/spec.yaml
printf 'spec: spec.yaml\ngenerators:\n  python:\n    type: python\n    output: ..\n' > home/repo/tolvane.yml
cd home/repo && HOME="$W/home" "$TOLVANE" >/dev/null 2>&1; rc=$?
cd "$W"
echo "exit status: $rc; home/src/acme now holds: $(ls home/src/acme | tr '\n' ' ')"
# the same directory in the flat layout is refused:
HOME="$W/home" "$TOLVANE" --no-config generate --spec home/repo/spec.yaml --output home --layout flat 2>&1 | head -1
if [ ! -e home/src/acme/server.py ]; then verdict fault "the user's src/acme/server.py was deleted (exit $rc, no warning)"; fi
verdict ok "src/acme/server.py kept"
