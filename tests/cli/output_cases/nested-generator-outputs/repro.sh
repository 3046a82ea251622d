#!/bin/bash
# two generators of one configuration whose outputs nest (one inside the other's package directory)
# are not refused (only equal outputs are); both print "generated 38 files into ...", exit 0, and the inner SDK
# is gone, removed with the outer generator's package directory. FAULT when the inner SDK is missing afterwards.
. "$(dirname "$0")/../lib.sh"
petstore_like spec.yaml
printf 'spec: spec.yaml\ngenerators:\n  inner: {type: python, output: o/src/acme/sdk2, package-name: inner}\n  outer: {type: python, output: o}\n' > tolvane.yml
"$TOLVANE" 2>&1; rc=$?
echo "exit $rc; o/src/acme/sdk2: $( [ -d o/src/acme/sdk2 ] && echo present || echo MISSING)"
[ $rc = 0 ] && [ ! -d o/src/acme/sdk2 ] && verdict fault "the inner generator's SDK was removed by the outer one, both reported success"
verdict ok "nested outputs refused or both kept"
