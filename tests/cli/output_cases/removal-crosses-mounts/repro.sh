#!/bin/bash
# tolvane's tree removal (platform/remove_tree.cc) descends into mount points.
#  a) a volume mounted below the package directory (src/acme/vol) is emptied when the SDK is regenerated
#     (the README only covers src/ or the package directory itself being a mount point);
#  b) a mount at a name like a leftover staging directory (.tolvane-staging-XXXXXX) is emptied as "abandoned".
# FAULT when a file of either mounted directory is gone.
. "$(dirname "$0")/../lib.sh"
[ "$(id -u)" = 0 ] || { echo "SKIP: needs root to mount"; exit 0; }
petstore_like spec.yaml
mkdir -p volA volB; echo keep > volA/data.txt; echo keep > volB/data.txt
"$TOLVANE" --no-config generate --spec spec.yaml --output out >/dev/null 2>&1
mkdir -p out/src/acme/vol out/.tolvane-staging-volume
mount --bind volA out/src/acme/vol || { echo "SKIP: mount failed"; exit 0; }
mount --bind volB out/.tolvane-staging-volume || { umount out/src/acme/vol; echo "SKIP: mount failed"; exit 0; }
cleanup_hooks+=("for m in \$(grep -o \"$W[^ ]*\" /proc/mounts | sort -r); do umount \"\$m\"; done")
"$TOLVANE" --no-config generate --spec spec.yaml --output out; rc=$?
echo "exit status $rc; still mounted: $(grep -o "$W[^ ]*" /proc/mounts | sed "s#$W/##" | tr '\n' ' ')"
a=$([ -e volA/data.txt ] && echo kept || echo DELETED); b=$([ -e volB/data.txt ] && echo kept || echo DELETED)
echo "volume under src/acme/vol: data.txt $a; volume at .tolvane-staging-volume: data.txt $b"
if [ "$a" = DELETED ] || [ "$b" = DELETED ]; then verdict fault "files on another mount were removed"; fi
verdict ok "mounted volumes untouched"
