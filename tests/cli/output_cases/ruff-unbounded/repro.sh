#!/bin/bash
# what tolvane takes from ruff is not bounded. A ruff that never returns makes generation wait
# forever (no deadline; compare bounds its reference command to 30 min); a ruff that fails with 200 MB on stderr
# gives a 200 MB "one-line" error and ~1 GB RSS (compare keeps only the last 64 KiB of its command's output). Both
# fakes stand in for a broken or wrong ruff first on PATH. FAULT when either shows.
. "$(dirname "$0")/../lib.sh"
petstore_like spec.yaml
mkdir hang bigerr
printf '#!/bin/sh\nexec sleep 100000\n' > hang/ruff
printf '#!/bin/sh\nhead -c 200000000 /dev/zero | tr "\\0" e >&2\nexit 1\n' > bigerr/ruff
chmod +x hang/ruff bigerr/ruff
PATH="$W/hang:/usr/bin:/bin" timeout 15 "$TOLVANE" --no-config generate --spec spec.yaml --output o1 >/dev/null 2>&1; rc1=$?
bytes=$(PATH="$W/bigerr:/usr/bin:/bin" "$TOLVANE" --no-config generate --spec spec.yaml --output o2 2>&1 | wc -c)
echo "hanging ruff: exit $rc1 (124 = still waiting after 15 s); failing ruff with 200 MB stderr: error message of $bytes bytes"
f=""; [ $rc1 = 124 ] && f="no deadline on ruff"; [ $bytes -gt 1000000 ] && f="$f; ruff's whole stderr in the message"
[ -n "$f" ] && verdict fault "$f"
verdict ok "bounded"
