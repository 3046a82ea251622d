#!/usr/bin/env bash
# A long run of the property tests of tests/e2e/test_drawn_documents.py: about EXAMPLES drawn documents (default
# 2000) spread over TOLVANE_SOUNDNESS_JOBS processes (default: the cores), each drawing from seeds of its own and
# shrinking what fails. Each counterexample, shrunk, is saved as a fixture document: FOUND/<seed>-<kind>/openapi.json
# with faults.txt beside it (FOUND defaults to tests/e2e/drawn/found). A process whose run stopped at a
# counterexample goes on from the next seed until its share of documents is drawn.
# Usage: scripts/soundness.sh [EXAMPLES] [FOUND]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
examples=${1:-2000}
found=$(mkdir -p "${2:-$root/tests/e2e/drawn/found}" && cd "${2:-$root/tests/e2e/drawn/found}" && pwd)
jobs=${TOLVANE_SOUNDNESS_JOBS:-$(nproc)}
first_seed=${TOLVANE_SOUNDNESS_SEED:-$(date +%s)}
export TOLVANE_BINARY=${TOLVANE_BINARY:-$root/build/tolvane}
export PATH="$root/.venv/bin:$PATH"
logs=$(mktemp -d)
share=$(((examples + jobs - 1) / jobs))

# run_share JOB: draws this job's share of documents, a run per seed, each run's figures added to JOB's stats file.
run_share() {
  local job=$1 round=0 drawn=0 seed stats
  while [ "$drawn" -lt "$share" ]; do
    seed=$((first_seed + job * 100000 + round))
    stats="$logs/$job-$round.json"
    # A fifth of the documents left send a body in every operation (the request side's own draw).
    TOLVANE_SOUNDNESS_SEED=$seed TOLVANE_SOUNDNESS_EXAMPLES=$(((share - drawn) * 4 / 5)) \
      TOLVANE_SOUNDNESS_BODY_EXAMPLES=$(((share - drawn) / 5)) TOLVANE_SOUNDNESS_FOUND=$found \
      TOLVANE_SOUNDNESS_STATS=$stats "$root/.venv/bin/python" -m pytest -q -p no:cacheprovider -x \
      "$root/tests/e2e/test_drawn_documents.py" >"$logs/$job-$round.log" 2>&1 || true
    if [ ! -s "$stats" ]; then
      echo "soundness: the run of seed $seed ended without figures; see $logs/$job-$round.log" >&2
      return 1
    fi
    drawn=$((drawn + $("$root/.venv/bin/python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["documents"])' "$stats")))
    round=$((round + 1))
  done
}

start=$SECONDS
pids=()
for job in $(seq 0 $((jobs - 1))); do
  run_share "$job" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

"$root/.venv/bin/python" - "$logs" "$found" "$((SECONDS - start))" <<'EOF'
import collections, json, pathlib, sys
logs, found, seconds = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
total = collections.Counter()
for stats in logs.glob("*.json"):
    total.update(json.loads(stats.read_text()))
total.pop("seconds", None)
print(f"soundness: {dict(total)} in {seconds} s")
for fixture in sorted(found.glob("*/faults.txt")):
    print(f"  {fixture.parent}: {fixture.read_text().splitlines()[0][:200]}")
EOF
exit "$status"
