#!/usr/bin/env bash
# The README, the man page and `rovalesh-cli --help` name the same commands, document kinds,
# formats and picture kinds: whatever --help lists must appear in the other two.
set -euo pipefail
cli=$1
source=$2
readme=$source/README.md
man=$source/resources/install/rovalesh-cli.1
failed=0
need() {  # need WHAT FILE WORD: WORD must stand in FILE
  grep -qwF -- "$3" "$2" || { echo "$1 «$3» is missing from $(basename "$2")"; failed=1; }
}
# Kinds listed under "ВИД:" in a command's help, two spaces in, up to the next line without them.
kinds() { "$cli" "$1" --help | awk '/^ВИД:/ {on = 1; next} on && /^  [a-z]/ {print $1; next} on {on = 0}'; }

commands=$("$cli" --help | awk '/^команды:/ {on = 1; next} on && /^  / {print $1}')
[ -n "$commands" ] || { echo "no commands in --help"; exit 1; }
for c in $commands; do need command "$readme" "rovalesh-cli $c"; need command "$man" "$c"; done
for c in $commands; do "$cli" "$c" --help >/dev/null || { echo "$c --help fails"; failed=1; }; done
need option "$readme" "--version"; need option "$man" "version"

report_kinds=$(kinds report)
[ "$(wc -w <<<"$report_kinds")" -ge 10 ] || { echo "too few document kinds in report --help"; exit 1; }
for k in $report_kinds; do need "document kind" "$readme" "$k"; need "document kind" "$man" "$k"; done
picture_kinds=$(kinds picture)
[ "$(wc -w <<<"$picture_kinds")" -ge 4 ] || { echo "too few picture kinds in picture --help"; exit 1; }
for k in $picture_kinds; do need "picture kind" "$readme" "$k"; need "picture kind" "$man" "$k"; done

formats=$("$cli" report --help | sed -n 's/^ФОРМАТ: //p' | sed 's/([^)]*)//g' | tr -d ',;' | sed 's/только calendar//')
[ "$(wc -w <<<"$formats")" -ge 7 ] || { echo "too few formats in report --help: $formats"; exit 1; }
for f in $formats; do need format "$readme" "$f"; need format "$man" "$f"; done
exit $failed
