#!/bin/bash
# a string enum of N values gives a module whose `visit` method takes one parameter per value (the
# reference layout), about 130 bytes per value; ruff then formats a module of 38 MB (N=300,000) or 125 MB
# (N=1,000,000) and peaks at 1.6 GB / 5.4 GB, 6 s / 36 s. tolvane alone (ruff replaced by a no-op) takes 7.6 s and
# 0.67 GB at N=1,000,000. Nothing bounds the enum size. FAULT when N=300,000 (3 MB document) peaks above 1 GB.
. "$(dirname "$0")/../lib.sh"
N=${N:-300000}
"$PY" - $N <<'GEN'
import json, sys
n = int(sys.argv[1])
d = {"openapi": "3.0.3", "info": {"title": "Big", "version": "1"}, "paths": {"/e": {"get": {"operationId": "getE",
     "parameters": [{"name": "e", "in": "query", "schema": {"$ref": "#/components/schemas/E"}}], "responses": {"200": {"description": "ok"}}}}},
     "components": {"schemas": {"E": {"type": "string", "enum": [f"v{i}" for i in range(n)]}}}}
json.dump(d, open("enum.json", "w"))
GEN
/usr/bin/time -f "%e %M" -o t.txt timeout 600 "$TOLVANE" --no-config generate --spec enum.json --output out >/dev/null 2>err.txt; rc=$?
read secs kb < <(tail -1 t.txt)
echo "$N enum values ($(($(stat -c %s enum.json)/1024)) KB): exit $rc, ${secs}s, peak RSS $((kb/1024)) MB (tolvane or ruff), enum module $(($(stat -c %s out/src/big/types/e.py)/1048576)) MB"
[ $kb -gt 1048576 ] && verdict fault "peak memory grows ~5.4 KB per enum value"
verdict ok "bounded"
