#!/bin/bash
# one object schema with many properties costs quadratic time in tolvane itself: build_model_fields
# (src/ir/types/model_fields.cc) scans the fields built so far for each property (and contains_name scans
# `required`). 10k / 20k / 40k / 100k properties: 0.4 / 1.1 / 7.0 / 69 s (ruff takes 0.2 s of that at 40k).
# FAULT when 50,000 properties (1.5 MB document) take more than 10 s.
. "$(dirname "$0")/../lib.sh"
"$PY" - 50000 <<'GEN'
import json, sys
n = int(sys.argv[1])
S = {"Big": {"type": "object", "required": [f"p{i}" for i in range(0, n, 2)], "properties": {f"p{i}": {"type": "string"} for i in range(n)}}}
json.dump({"openapi": "3.0.3", "info": {"title": "Big", "version": "1"}, "paths": {}, "components": {"schemas": S}}, open("props.json", "w"))
GEN
/usr/bin/time -f "%e %M" -o t.txt timeout 300 "$TOLVANE" --no-config generate --spec props.json --output out >/dev/null 2>err.txt; rc=$?
read secs kb < <(tail -1 t.txt)
echo "50,000 properties ($(($(stat -c %s props.json)/1024)) KB): exit $rc, ${secs}s, $((kb/1024)) MB"
(( $(echo "$secs > 10" | bc) )) && verdict fault "${secs}s for one schema of 50,000 properties"
verdict ok "${secs}s"
