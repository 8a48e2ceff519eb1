#!/usr/bin/env bash
# Whole-process speed of the command-line documents: the calendar of a summer as PDF beside
# LibreOffice converting the ODT of the same calendar to PDF (warm, same machine, same run), and
# date reports for 1,000 moments from a batch file.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$PWD/build/cli/rovalesh-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
moment=(--date 2021-09-25 --time 12:00:00 --today 2021-09-25)
# Wall time and CPU time (user + system, children included): on a busy machine the CPU figure is
# the steadier one.
TIMEFORMAT='%R %U %S'

# "WALL CPU": the medians of five runs of a command, in seconds.
median() {
  local walls=() cpus=() wall user sys
  for _ in 1 2 3 4 5; do
    read -r wall user sys <<<"$( { time "$@" >/dev/null 2>&1; } 2>&1 )"
    walls+=("$wall")
    cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')")
  done
  echo "$(printf '%s\n' "${walls[@]}" | sort -n | sed -n 3p) $(printf '%s\n' "${cpus[@]}" | sort -n | sed -n 3p)"
}

"$cli" report calendar "${moment[@]}" -o "$work/calendar.odt"
ours=$(median "$cli" report calendar "${moment[@]}" -o "$work/calendar.pdf")
if command -v soffice >/dev/null; then
  profile=file://$work/lo-profile
  # The first conversion starts a fresh profile; the timed ones are warm.
  soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$work/lo" "$work/calendar.odt" >/dev/null 2>&1
  theirs=$(median soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$work/lo" "$work/calendar.odt")
  read -r a ac <<<"$ours"
  read -r b bc <<<"$theirs"
  awk -v a="$a" -v ac="$ac" -v b="$b" -v bc="$bc" 'BEGIN { printf "== report calendar --format pdf: %.3f s (%.3f s CPU); soffice --convert-to pdf of its ODT: %.3f s (%.3f s CPU); %.1f times faster by wall time, %.1f by CPU time (goal 10)\n", a, ac, b, bc, b / a, bc / ac }'
else
  read -r a ac <<<"$ours"
  awk -v a="$a" -v ac="$ac" 'BEGIN { printf "== report calendar --format pdf: %.3f s (%.3f s CPU); soffice not installed: no comparison\n", a, ac }'
fi

awk 'BEGIN {
  srand(11);
  for (i = 0; i < 1000; i++) {
    y = 1920 + int(rand() * 131); m = 1 + int(rand() * 12); d = 1 + int(rand() * 28);
    printf "%04d-%02d-%02d %02d:%02d:%02d %s ИВАН\n", y, m, d, int(rand() * 24), int(rand() * 60), int(rand() * 60),
           (rand() < 0.5 ? "winter" : "summer");
  }
}' >"$work/moments.txt"
mkdir -p "$work/dates"
for format in pdf txt; do
  times=$( { time "$cli" report date --batch --today 2021-09-25 -o "$work/dates/%n.$format" <"$work/moments.txt"; } 2>&1 )
  read -r wall user sys <<<"$times"
  made=$(find "$work/dates" -name "*.$format" | wc -l)
  awk -v w="$wall" -v u="$user" -v s="$sys" -v n="$made" -v f="$format" 'BEGIN { printf "== report date --batch --format %s: %d documents in %.2f s (%.2f s CPU): %.0f documents/s, %.0f per CPU second (goal 50)\n", f, n, w, u + s, n / w, n / (u + s) }'
done
