#!/bin/bash
# a chain of oneOf aliases (S_i: oneOf [S_{i+1}, string]) costs cubic time before the "chain of type
# modules" refusal (EnumTextCapture::collect_choices walks the whole chain for each alias, with a linear
# `aliases_seen` search). The allOf chain of R4-7 is now refused in ~1 s at 10,000 links; this one is not.
# FAULT when the 3,000-link document (240 KB) takes more than 5 s. Measured: 2,000 links 3.2 s, 4,000 links 32 s,
# 10,000 links (800 KB) killed after 300 s.
. "$(dirname "$0")/../lib.sh"
gen() { "$PY" - "$1" <<'GEN'
import json, sys
n = int(sys.argv[1]); S = {}
for i in range(n): S[f"S{i}"] = {"oneOf": [{"$ref": f"#/components/schemas/S{i+1}"}, {"type": "string"}]}
S[f"S{n}"] = {"type": "object", "properties": {"z": {"type": "string"}}}
json.dump({"openapi": "3.0.3", "info": {"title": "A", "version": "1"}, "paths": {}, "components": {"schemas": S}}, open(f"chain{n}.json", "w"))
GEN
}
worst=0
for n in 1000 3000; do
  gen $n
  s=$(date +%s.%N); timeout 120 "$TOLVANE" --no-config generate --spec chain$n.json --output out$n 2>err$n >/dev/null; rc=$?; e=$(date +%s.%N)
  t=$(echo "$e - $s" | bc); echo "$n links: exit $rc in ${t}s: $(head -c 160 err$n)"
  worst=$t
done
if (( $(echo "$worst > 5" | bc) )); then verdict fault "3000-link oneOf chain took ${worst}s before its refusal"; fi
verdict ok "3000-link oneOf chain handled in ${worst}s"
