#!/usr/bin/env bash
# Builds the RTF reader's libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz-rtf/ and runs it at the lowest priority.
#   fuzz/rtf_reader.sh [SECONDS]      default 60
# The corpus grows in build-fuzz-rtf/corpus (seeded from fuzz/corpus/rtf_reader), findings go to
# build-fuzz-rtf/findings/, the output to build-fuzz-rtf/rtf_reader.log. Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build-fuzz-rtf
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
if [ ! -f "$out/CMakeCache.txt" ]; then
  cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build "$out" --target rovalesh_platform
# The platform library carries its icons in an object library that executables link.
icons=$(find "$out/platform" -name 'qrc_icons.cpp.o' | head -1)
clang++ -std=c++20 $flags -fsanitize=fuzzer -fPIC -Iplatform \
  $(pkg-config --cflags Qt6Widgets Qt6PrintSupport Qt6Svg) \
  fuzz/rtf_reader_fuzz.cpp "$out/platform/librovalesh_platform.a" $icons \
  $(pkg-config --libs Qt6Widgets Qt6PrintSupport Qt6Svg) -o "$out/fuzz_rtf_reader"
mkdir -p "$out/corpus" "$out/findings"
cp -n fuzz/corpus/rtf_reader/* "$out/corpus/" 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen
# Leaks are not what this run looks for; Qt's caches would drown the findings.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
nice -n 19 "$out/fuzz_rtf_reader" "$out/corpus" -dict=fuzz/rtf_reader.dict \
  -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=16384 \
  -print_final_stats=1 -artifact_prefix="$out/findings/" 2>&1 | tee "$out/rtf_reader.log" | tail -25
