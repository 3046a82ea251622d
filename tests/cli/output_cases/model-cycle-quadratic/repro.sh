#!/bin/bash
# N models on one reference cycle (S_i has a property that refers to S_{i+1 mod N}) give N modules that each
# import and pass all N types to update_forward_refs: output, time and tolvane's own memory grow as N^2, with no
# bound or refusal. 3,000 models (334 KB) -> ~20 s, 1.6 GB RSS, 353 MB written; 6,000 (670 KB) -> 55 s, 6.2 GB,
# 1.29 GB (tolvane alone, ruff replaced by a no-op). FAULT when 3,000 models take > 10 s or > 1 GB.
. "$(dirname "$0")/../lib.sh"
N=${N:-3000}
"$PY" - $N <<'GEN'
import json, sys
n = int(sys.argv[1]); S = {}
for i in range(n): S[f"S{i}"] = {"type": "object", "properties": {"a": {"type": "string"}, "r": {"$ref": f"#/components/schemas/S{(i+1) % n}"}}}
json.dump({"openapi": "3.0.3", "info": {"title": "Big", "version": "1"}, "paths": {}, "components": {"schemas": S}}, open("ring.json", "w"))
GEN
/usr/bin/time -f "%e %M" -o t.txt timeout 300 "$TOLVANE" --no-config generate --spec ring.json --output out >/dev/null 2>err.txt; rc=$?
read secs kb < <(tail -1 t.txt)
echo "$N models on one cycle ($(($(stat -c %s ring.json)/1024)) KB): exit $rc, ${secs}s, $((kb/1024)) MB peak RSS, $(du -sm out | cut -f1) MB written; $(wc -c < out/src/big/types/s0.py) bytes in s0.py"
if (( $(echo "$secs > 10" | bc) )) || [ $kb -gt 1048576 ]; then verdict fault "quadratic cost of one reference cycle"; fi
verdict ok "bounded"
