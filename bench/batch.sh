#!/usr/bin/env bash
# End-to-end throughput of `rovalesh-cli moment --batch` on a million generated lines, run as users
# run it: without --today (the clock and the time zone are read by the program), plain and with
# --json.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=build/cli/rovalesh-cli
input=$(mktemp)
trap 'rm -f "$input"' EXIT
awk 'BEGIN {
  srand(7);
  for (i = 0; i < 1000000; i++) {
    y = 1920 + int(rand() * 131); m = 1 + int(rand() * 12); d = 1 + int(rand() * 28);
    printf "%04d-%02d-%02d %02d:%02d:%02d %s ИВАН\n", y, m, d, int(rand() * 24), int(rand() * 60), int(rand() * 60),
           (rand() < 0.5 ? "winter" : "summer");
  }
}' >"$input"
# Wall time and the command's own CPU time: on a busy machine the CPU figure is the steadier one.
TIMEFORMAT='%R %U'
for options in "--batch" "--batch --json"; do
  # shellcheck disable=SC2086
  times=$( { time "$cli" moment $options <"$input" >/dev/null; } 2>&1 )
  read -r wall user <<<"$times"
  awk -v w="$wall" -v u="$user" -v o="$options" 'BEGIN { printf "== rovalesh-cli moment %s: 1000000 lines in %.2f s (%.2f s CPU): %.0f lines/s, %.0f lines per CPU second (goal 500000)\n", o, w, u, 1000000 / w, 1000000 / u }'
done
