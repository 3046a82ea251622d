#!/bin/bash
# a recursive schema in another file that names itself with a leading "./" (`./tree.yaml#/Tree`, the usual
# spelling of split documents) is refused with "references nest more than 64 levels deep", at the place of the
# first $ref in the main document; spelled `tree.yaml#/Tree` the same document generates. FAULT when refused.
. "$(dirname "$0")/../lib.sh"
mkdir sub
cat > main.yaml <<'DOC'
openapi: 3.0.3
info: {title: A, version: '1'}
paths:
  /a:
    get:
      responses:
        '200': {description: ok, content: {application/json: {schema: {$ref: './sub/tree.yaml#/Tree'}}}}
DOC
for spelling in tree.yaml ./tree.yaml; do
  printf 'Tree:\n  type: object\n  properties:\n    children:\n      type: array\n      items: {$ref: "%s#/Tree"}\n' "$spelling" > sub/tree.yaml
  rm -rf out; msg=$("$TOLVANE" --no-config generate --spec main.yaml --output out 2>&1); rc=$?
  echo "self-reference spelled $spelling#/Tree: exit $rc: $msg"
  last_rc=$rc
done
[ $last_rc != 0 ] && verdict fault "the ./ spelling of a file's self-reference is refused"
verdict ok "both spellings generate"
