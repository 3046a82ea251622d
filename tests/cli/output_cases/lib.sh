# Shared by every repro.sh: the binary under test, ruff on PATH, a fresh scratch directory removed on exit.
TOLVANE=${TOLVANE:?set TOLVANE}
RUFF_DIR=${RUFF_DIR:-$(dirname "$(command -v ruff)")}
PY=${PY:-python3}
export PATH="$RUFF_DIR:$PATH"

W=$(mktemp -d "${TMPDIR:-/tmp}/case.XXXXXX")
cleanup_hooks=()
cleanup() { for h in "${cleanup_hooks[@]}"; do eval "$h"; done; rm -rf "$W"; }
trap cleanup EXIT
cd "$W"
petstore_like() {  # a small document: title Acme, one operation, one schema
cat > "$1" <<'DOC'
openapi: 3.0.3
info: {title: Acme, version: '1'}
paths:
  /pets:
    get:
      operationId: listPets
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema: {$ref: '#/components/schemas/Pet'}
components:
  schemas:
    Pet:
      type: object
      properties:
        name: {type: string}
DOC
}
verdict() { if [ "$1" = fault ]; then echo "FAULT: $2"; exit 1; else echo "OK: $2"; exit 0; fi; }
