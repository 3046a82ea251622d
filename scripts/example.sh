#!/usr/bin/env bash
# Builds and installs tolvane with the pinned ruff into out/tolvane (scripts/install.sh: the binary only, not the
# tests), generates an SDK from the bundled example document into out/petstore, installs that SDK into a fresh
# virtual environment (out/venv) with pip, and drives it against a small pet shop server on 127.0.0.1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install.sh" --with-ruff "$root/out/tolvane"
export PATH="$root/out/tolvane/bin:$PATH"
tolvane --no-config generate --spec "$root/examples/petstore.yaml" --output "$root/out/petstore"
rm -rf "$root/out/venv"
python3 -m venv "$root/out/venv"
"$root/out/venv/bin/python" -m pip install -q --disable-pip-version-check "$root/out/petstore"
"$root/out/venv/bin/python" "$root/examples/pet_shop_demo.py"
