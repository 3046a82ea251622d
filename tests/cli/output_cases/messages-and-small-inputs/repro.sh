#!/bin/bash
# messages that name the wrong thing, and small inputs read otherwise than specified.
#  a) x-tolvane-type-name `..` on schema Pet: "component schema \"..\" has no ASCII letter ... give it an
#     x-tolvane-type-name" (Pet is not named; it already has one); `/` is shown as `" "`.
#  b) x-tolvane-sdk-group-name [ok, ".."]: "the sub-client path `ok/` ... has a segment without ..." (the segment
#     at fault is left out of the path shown).
#  c) a JSON document starting with a UTF-8 BOM is refused "expected value at line 1 column 1" (YAML with a BOM
#     is read).
#  d) `$ref: '#/components/schemas/p%25q'` does not reach the schema `p%q` (RFC 6901 section 6: a pointer in a URI
#     fragment is percent-encoded); it is read as typing.Any with a warning. Whether Vorn decodes it is not known.
# FAULT when any of these shows.
. "$(dirname "$0")/../lib.sh"
mk() { "$PY" - "$@" <<'GEN'
import json, sys
kind, val, out = sys.argv[1], sys.argv[2], sys.argv[3]
d = {"openapi": "3.0.3", "info": {"title": "A", "version": "1"}, "paths": {"/a": {"get": {"operationId": "getA",
     "responses": {"200": {"description": "ok", "content": {"application/json": {"schema": {"$ref": "#/components/schemas/Pet"}}}}}}}},
     "components": {"schemas": {"Pet": {"type": "object", "properties": {"n": {"type": "string"}}}}}}
if kind == "typename": d["components"]["schemas"]["Pet"]["x-tolvane-type-name"] = val
if kind == "group": d["paths"]["/a"]["get"].update({"x-tolvane-sdk-method-name": "m", "x-tolvane-sdk-group-name": ["ok", val]})
if kind == "pct":
    d["components"]["schemas"]["p%q"] = {"type": "integer"}
    d["components"]["schemas"]["Pet"]["properties"]["n"] = {"$ref": "#/components/schemas/p%25q"}
text = json.dumps(d)
open(out, "w", encoding="utf-8-sig" if kind == "bom" else "utf-8").write(text)
GEN
}
f=""
mk typename .. a.json; m=$("$TOLVANE" --no-config generate --spec a.json --output o 2>&1); echo "a) $m"
echo "$m" | grep -q 'component schema "\.\."' && f="$f a"
mk group .. b.json; m=$("$TOLVANE" --no-config generate --spec b.json --output o 2>&1); echo "b) $m"
echo "$m" | grep -q 'path `ok/` ' && f="$f b"
mk bom - c.json; m=$("$TOLVANE" --no-config generate --spec c.json --output o 2>&1); echo "c) $m"
echo "$m" | grep -q "expected value at line 1 column 1" && f="$f c"
mk pct - d.json; rm -rf o; m=$("$TOLVANE" --no-config generate --spec d.json --output o 2>&1); echo "d) $m"
echo "$m" | grep -q "resolves to nothing" && f="$f d"
[ -n "$f" ] && verdict fault "shown:$f"
verdict ok "messages name the place"
