#!/usr/bin/env bash
# Typing in a 100-page document full of report tables against plain prose of the same length:
# milliseconds per key (wall and CPU) at its start and on page 50, and the ratio (goal: at most 4).
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
build/bench/bench_editor --benchmark_filter='BM_Type100Pages' --benchmark_format=csv 2>/dev/null |
  awk -F, '
    /^"BM_Type100Pages/ {
      split($1, parts, "/"); tables = parts[2]; where = parts[3];
      wall[tables, where] = $3; cpu[tables, where] = $4;
      for (i = 11; i <= NF; ++i) value[i] = $i;
      pages[tables, where] = value[12]; count[tables, where] = value[13];
    }
    END {
      for (w = 0; w <= 50; w += 50) {
        place = w == 0 ? "at the start" : "on page 50";
        printf "== typing %s: %.2f ms a key (%.2f ms CPU) with %d tables on %d pages, %.2f ms (%.2f ms CPU) in plain prose on %d pages: ratio %.1f (CPU %.1f), goal 4\n",
               place, wall[1, w], cpu[1, w], count[1, w], pages[1, w], wall[0, w], cpu[0, w], pages[0, w],
               wall[1, w] / wall[0, w], cpu[1, w] / cpu[0, w];
      }
    }'
