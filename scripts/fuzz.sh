#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs the YAML fuzzer. Usage: fuzz.sh [seconds]
# (default 60). A crash stops it with a non-zero status and leaves the input in build-fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir="$root/build-fuzz"
# clang 15 or later: the code uses std::source_location, which libstdc++ offers to clang only from 15 on.
cxx=clang++-16
if [ ! -f "$dir/build.ninja" ] || ! grep -q "CMAKE_CXX_COMPILER:[A-Z]*=.*/$cxx\$" "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
  CC=clang-16 CXX=$cxx cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOLVANE_FUZZ=ON -DTOLVANE_WERROR=OFF >/dev/null
fi
cmake --build "$dir" --target yaml-fuzz -- -j4
corpus="$dir/corpus/yaml"
mkdir -p "$corpus" "$dir/artifacts"
echo "== fuzzing the YAML composer for ${seconds}s"
"$dir/yaml-fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  -dict="$root/fuzz/yaml.dict" -artifact_prefix="$dir/artifacts/" -print_final_stats=1 \
  "$corpus" "$root/fuzz/seeds/yaml" "$root/examples" 2> "$dir/yaml-fuzz.log" || {
  tail -n 60 "$dir/yaml-fuzz.log" >&2
  exit 1
}
tail -n 12 "$dir/yaml-fuzz.log"
