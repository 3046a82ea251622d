#!/bin/bash
# `tolvane init` writes through a symbolic link at tolvane.yml: without --force a dangling link
# makes it create the link's target (anywhere the user can write), and with --force it overwrites the target of a
# link instead of replacing the link. generate never writes through links. FAULT when a file outside the working
# directory is created or changed.
. "$(dirname "$0")/../lib.sh"
mkdir -p repo elsewhere
echo "user data" > elsewhere/existing.txt
cd repo
ln -s ../elsewhere/created-by-init.yml tolvane.yml
"$TOLVANE" init >/dev/null 2>&1; rc1=$?
rm tolvane.yml; ln -s ../elsewhere/existing.txt tolvane.yml
"$TOLVANE" init --force >/dev/null 2>&1; rc2=$?
cd "$W"
echo "init over a dangling link: exit $rc1, elsewhere/created-by-init.yml $( [ -e elsewhere/created-by-init.yml ] && echo CREATED || echo absent)"
echo "init --force over a link: exit $rc2, elsewhere/existing.txt now starts: $(head -1 elsewhere/existing.txt)"
if [ -e elsewhere/created-by-init.yml ] || ! grep -q "user data" elsewhere/existing.txt; then verdict fault "init wrote through a link"; fi
verdict ok "links replaced or refused"
