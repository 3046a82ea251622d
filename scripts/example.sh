#!/usr/bin/env bash
# Builds tolvane, generates an SDK from the bundled example document into out/petstore, installs that SDK into a
# fresh virtual environment (out/venv) with pip, and drives it against a small pet shop server on 127.0.0.1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export PATH="$root/.venv/bin:$PATH"
"$root/scripts/build.sh" release
"$root/build/tolvane" --no-config generate --spec "$root/examples/petstore.yaml" --output "$root/out/petstore"
rm -rf "$root/out/venv"
python3 -m venv "$root/out/venv"
"$root/out/venv/bin/python" -m pip install -q --disable-pip-version-check "$root/out/petstore"
"$root/out/venv/bin/python" "$root/examples/pet_shop_demo.py"
