#!/usr/bin/env bash
# Typing in a 100-page document full of report tables against plain prose of the same length:
# milliseconds per key (wall and CPU) at its start and on page 50, and the ratio (goal: at most 4);
# then typing inside a table cell there (a report table, the same table with percentage columns,
# and a report-table cell holding a long paragraph its column wraps) against the same plain prose;
# and new paragraphs typed, Enter included.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
build/bench/bench_editor --benchmark_filter='BM_Type100Pages|BM_TypeInCell100Pages|BM_TypeParagraphs100Pages' --benchmark_format=csv 2>/dev/null |
  awk -F, '
    /^"BM_Type/ {
      split($1, parts, "/"); kind = parts[1] ~ /InCell/ ? "cell" : parts[1] ~ /Paragraphs/ ? "para" : "prose";
      key = kind == "para" ? kind SUBSEP parts[2] : kind SUBSEP parts[2] SUBSEP parts[3];
      wall[key] = $3; cpu[key] = $4; whole[key] = $11; pages[key] = $12; count[key] = $13;
    }
    END {
      t = "para" SUBSEP 1; p = "para" SUBSEP 0;
      printf "== typing new paragraphs (a sentence and Enter) after the first one: %.2f ms a key (%.2f ms CPU) with %d tables, %.2f ms (%.2f ms CPU) in plain prose: ratio %.1f (CPU %.1f), goal 4\n",
             wall[t], cpu[t], count[t], wall[p], cpu[p], wall[t] / wall[p], cpu[t] / cpu[p];
      for (w = 0; w <= 50; w += 50) {
        place = w == 0 ? "at the start" : "on page 50";
        t = "prose" SUBSEP 1 SUBSEP w; p = "prose" SUBSEP 0 SUBSEP w;
        printf "== typing %s: %.2f ms a key (%.2f ms CPU) with %d tables on %d pages, %.2f ms (%.2f ms CPU) in plain prose on %d pages: ratio %.1f (CPU %.1f), goal 4\n",
               place, wall[t], cpu[t], count[t], pages[t], wall[p], cpu[p], pages[p],
               wall[t] / wall[p], cpu[t] / cpu[p];
      }
      for (w = 0; w <= 50; w += 50) {
        place = w == 0 ? "at the start" : "on page 50";
        r = "cell" SUBSEP 0 SUBSEP w; c = "cell" SUBSEP 1 SUBSEP w; p = "prose" SUBSEP 0 SUBSEP w;
        printf "== typing in a table cell %s (%d tables on %d pages): %.2f ms a key (%.2f ms CPU, %.0f %% laid out whole) in a report table, %.2f ms (%.2f ms CPU, %.0f %% laid out whole) with percentage columns; plain prose %.2f ms (%.2f ms CPU): ratios %.1f and %.1f (CPU %.1f and %.1f)\n",
               place, count[r], pages[r], wall[r], cpu[r], whole[r], wall[c], cpu[c], whole[c],
               wall[p], cpu[p], wall[r] / wall[p], wall[c] / wall[p], cpu[r] / cpu[p], cpu[c] / cpu[p];
        x = "cell" SUBSEP 2 SUBSEP w;
        printf "== typing a long wrapped paragraph in a report-table cell %s: %.2f ms a key (%.2f ms CPU, %.0f %% laid out whole); plain prose %.2f ms (%.2f ms CPU): ratio %.1f (CPU %.1f)\n",
               place, wall[x], cpu[x], whole[x], wall[p], cpu[p], wall[x] / wall[p], cpu[x] / cpu[p];
      }
    }'
