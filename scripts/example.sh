#!/usr/bin/env bash
# Builds tolvane and generates an SDK from the bundled example document into out/petstore.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export PATH="$root/.venv/bin:$PATH"
"$root/scripts/build.sh" release
"$root/build/tolvane" --no-config generate --spec "$root/examples/petstore.yaml" --output "$root/out/petstore"
