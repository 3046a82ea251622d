#!/bin/bash
# a configuration file is read through a symbolic link, and a config that does not parse is reported with
# a frame that quotes the offending line. A repository that ships `tolvane.yml -> ~/.aws/credentials` (or
# `-> /proc/self/environ`) makes `tolvane`, `tolvane config` or `tolvane compare` print that secret to stderr
# (a CI log). FAULT when the fake secret appears in the output.
. "$(dirname "$0")/../lib.sh"
mkdir -p fakehome/.aws repo
printf '[default]\naws_access_key_id = AKIAFAKEKEY0000TEST\naws_secret_access_key = fake/secret\n' > fakehome/.aws/credentials
ln -s ../fakehome/.aws/credentials repo/tolvane.yml
cd repo
out1=$(HOME="$W/fakehome" "$TOLVANE" config 2>&1)
out2=$(SECRET_TOKEN=ghp_FAKETOKEN123 "$TOLVANE" --config /proc/self/environ config 2>&1)
echo "$out1" | head -3; echo "$out2" | head -c 200; echo
if echo "$out1" | grep -q AKIAFAKEKEY0000TEST || echo "$out2" | grep -q ghp_FAKETOKEN123; then
  verdict fault "a line of the linked file (a credential) is printed"
fi
verdict ok "no content of the linked file is printed"
