#!/bin/bash
# x-tolvane-pagination's `next_cursor` is not checked against the response schema. A path to a property
# that does not exist (`$response.nope`) or through a string (`$response.next.deeper`) generates with exit 0 and no
# warning, and every call of the paginated method raises AttributeError. (A `results` or `cursor` that names
# nothing drops the pagination silently.) FAULT when a generated SDK fails its first paginated call.
. "$(dirname "$0")/../lib.sh"
faults=""
for path in nope next.deeper; do
  "$PY" - "$path" <<'GEN'
import json, sys
c = {"cursor": "$request.cursor", "next_cursor": "$response." + sys.argv[1], "results": "$response.data"}
d = {"openapi": "3.0.3", "info": {"title": "Acme", "version": "1"}, "servers": [{"url": "https://api.example.com"}],
     "paths": {"/pets": {"get": {"operationId": "listPets", "x-tolvane-pagination": c,
       "parameters": [{"name": "cursor", "in": "query", "schema": {"type": "string"}}],
       "responses": {"200": {"description": "ok", "content": {"application/json": {"schema": {"type": "object",
          "properties": {"next": {"type": "string"}, "data": {"type": "array", "items": {"type": "string"}}}}}}}}}}}}
json.dump(d, open("d.json", "w"))
GEN
  rm -rf out; "$TOLVANE" --no-config generate --spec d.json --output out 2>gen.err >/dev/null; rc=$?
  [ $rc = 0 ] || { echo "next_cursor \$response.$path: refused (exit $rc): $(head -1 gen.err)"; continue; }
  mkdir -p out/src/acme-0.0.0.dist-info; printf 'Metadata-Version: 2.1\nName: acme\nVersion: 0.0.0\n' > out/src/acme-0.0.0.dist-info/METADATA
  res=$("$PY" - <<'RUN'
import sys, httpx; sys.path.insert(0, "out/src")
from acme import AcmeApi
def h(req):
    return httpx.Response(200, json={"next": None if req.url.params.get("cursor") else "c2", "data": ["a", "b"]})
cl = AcmeApi(base_url="https://x", httpx_client=httpx.Client(transport=httpx.MockTransport(h)))
try: print("items", list(cl.list_pets()))
except Exception as e: print("FAILS:", type(e).__name__, e)
RUN
)
  echo "next_cursor \$response.$path: exit $rc, warnings: $(grep -c warning gen.err); first call: $res"
  case "$res" in FAILS*) faults="$faults $path";; esac
done
# an empty path after `$response.` reaches ruff as `_parsed_response.` (no rule named):
"$PY" - <<'GEN'
import json
d = json.load(open("d.json")); d["paths"]["/pets"]["get"]["x-tolvane-pagination"]["next_cursor"] = "$response."
json.dump(d, open("d2.json", "w"))
GEN
rm -rf out; "$TOLVANE" --no-config generate --spec d2.json --output out 2>gen2.err >/dev/null
echo "next_cursor \$response. (empty): $(head -c 200 gen2.err)"
grep -q "ruff failed" gen2.err && faults="$faults (empty path: ruff parse failure)"
[ -n "$faults" ] && verdict fault "generated with exit 0 but every paginated call fails (next_cursor:$faults)"
verdict ok "bad pagination paths refused or working"
