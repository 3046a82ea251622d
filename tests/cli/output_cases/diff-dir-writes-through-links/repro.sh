#!/bin/bash
# `compare --diff-dir` writes its diff file through a symbolic link already at that name (the earlier-diff
# clearing skips links, the write then follows it), overwriting the link's target; a FIFO at that name blocks
# compare forever. FAULT when the target is overwritten or compare hangs.
. "$(dirname "$0")/../lib.sh"
petstore_like spec.yaml
cat > tolvane.yml <<'CFG'
spec: spec.yaml
reference:
  command: >-
    tolvane --no-config generate --spec "$TOLVANE_REFERENCE_SPEC" --output "$TOLVANE_REFERENCE_OUTPUT" >/dev/null &&
    sed -i "1s/.*/# Reference title/" "$TOLVANE_REFERENCE_OUTPUT/README.md"
CFG
export PATH="$(dirname "$TOLVANE"):$PATH"
mkdir victim diffs fifo-diffs
printf 'export PATH=$HOME/bin:$PATH  # my shell setup\n' > victim/bashrc
ln -s ../victim/bashrc diffs/001-tolvane.yml-python.diff
"$TOLVANE" compare tolvane.yml --diff-dir diffs >/dev/null 2>&1; rc=$?
echo "compare exit $rc; victim/bashrc now starts: $(head -1 victim/bashrc)"
mkfifo fifo-diffs/001-tolvane.yml-python.diff
timeout 20 "$TOLVANE" compare tolvane.yml --diff-dir fifo-diffs >/dev/null 2>&1; rc2=$?
echo "compare with a FIFO at the diff name: exit $rc2 (124 = killed by timeout after 20 s)"
fault=""
grep -q "my shell setup" victim/bashrc || fault="link target overwritten with the diff"
[ $rc2 = 124 ] && fault="$fault; compare hangs on a FIFO in --diff-dir"
[ -n "$fault" ] && verdict fault "$fault"
verdict ok "links and FIFOs in --diff-dir are not written through"
