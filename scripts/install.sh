#!/usr/bin/env bash
# Builds tolvane for use (CMake's plain Release, without the tests or the test-support programs) and installs
# the stripped binary as PREFIX/bin/tolvane. Usage: install.sh [PREFIX]  (default /usr/local)
# With --with-ruff it also installs the ruff that the generated SDKs pin, in PREFIX/lib/tolvane/ruff, and links
# it as PREFIX/bin/ruff. Installs the Debian packages the build needs when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ruff_pin=$(grep '^ruff==' "$root/scripts/requirements-dev.txt")
with_ruff=false
prefix=/usr/local
for arg in "$@"; do
  case "$arg" in
    --with-ruff) with_ruff=true ;;
    -*) echo "install.sh: unknown option $arg" >&2; exit 2 ;;
    *) prefix=$arg ;;
  esac
done
prefix=$(mkdir -p "$prefix" && cd "$prefix" && pwd)

debs=(g++ cmake ninja-build pkg-config libyaml-dev libicu-dev libpcre2-dev libmimalloc-dev python3)
$with_ruff && debs+=(python3-venv)
"$root/scripts/install_debs.sh" "${debs[@]}"

dir="$root/build-install"
flags=(-DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF)
if command -v ccache >/dev/null; then flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" --target tolvane --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --install "$dir" --prefix "$prefix" --strip >/dev/null
echo "installed $prefix/bin/tolvane"

if $with_ruff; then
  python3 -m venv "$prefix/lib/tolvane/ruff"
  "$prefix/lib/tolvane/ruff/bin/python" -m pip install -q --disable-pip-version-check "$ruff_pin"
  ln -sf "../lib/tolvane/ruff/bin/ruff" "$prefix/bin/ruff"
  echo "installed $prefix/bin/ruff (${ruff_pin#ruff==})"
elif [ "$(ruff --version 2>/dev/null)" != "ruff ${ruff_pin#ruff==}" ]; then
  echo "tolvane formats through the ruff on PATH: install it with \`pip install $ruff_pin\`, or run install.sh --with-ruff"
fi
