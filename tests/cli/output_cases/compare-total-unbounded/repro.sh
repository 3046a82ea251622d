#!/bin/bash
# compare bounds each reference file (64 MiB) but not their sum: a reference tree whose files are each just
# under the cap is held whole in memory and written whole into the diff file. Here 20 of the SDK's files are
# replaced by 60 MiB files (sparse, read as NUL text); with all 46 files of the petstore SDK: 59 s, 6.8 GB RSS and
# a 2.9 GB diff file. FAULT when peak RSS > 2 GB or the diff file > 512 MB.
. "$(dirname "$0")/../lib.sh"
petstore_like petstore.yaml
cat > tolvane.yml <<'CFG'
spec: petstore.yaml
reference:
  command: >-
    tolvane --no-config generate --spec "$TOLVANE_REFERENCE_SPEC" --output "$TOLVANE_REFERENCE_OUTPUT" >/dev/null &&
    find "$TOLVANE_REFERENCE_OUTPUT" -type f | sort | head -20 | while read f; do truncate -s 0 "$f"; truncate -s 60M "$f"; done
CFG
export PATH="$(dirname "$TOLVANE"):$PATH"
/usr/bin/time -f "%e %M" -o t.txt timeout 600 "$TOLVANE" compare tolvane.yml --diff-dir d >/dev/null 2>err.txt; rc=$?
read secs kb < <(tail -1 t.txt); diff_mb=$(( $(stat -c %s d/*.diff 2>/dev/null || echo 0) / 1048576 ))
echo "compare exit $rc, ${secs}s, peak RSS $((kb/1024)) MB, diff file ${diff_mb} MB"
if [ $kb -gt 2097152 ] || [ $diff_mb -gt 512 ]; then verdict fault "memory and diff size grow with the sum of the reference files"; fi
verdict ok "bounded"
