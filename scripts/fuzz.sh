#!/usr/bin/env bash
# Builds the plug-in-state fuzzer with clang (libFuzzer, address and undefined-behaviour sanitizers)
# into build-fuzz/ and runs it for the given number of seconds (default 300) on all cores, starting
# from the committed corpus. New inputs go to build-fuzz/corpus, crashes to build-fuzz/artifacts.
# Worth committing afterwards: the inputs that add coverage, merged into the corpus with
#   cd build-fuzz && fuzz/brivane_state_fuzzer -merge=1 -use_counters=0 -use_cmp=0 ../fuzz/corpus/state corpus
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"

scripts/setup.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ BUILD_DIR=build-fuzz scripts/build.sh \
    -DBRIVANE_FUZZ=ON -DBRIVANE_SANITIZE=address -DBRIVANE_BUILD_TESTS=OFF -DBRIVANE_BUILD_BENCH=OFF -- brivane_state_fuzzer

# From inside build-fuzz/, where libFuzzer leaves its fuzz-N.log files.
cd build-fuzz
mkdir -p corpus artifacts home
jobs="$(nproc)"
HOME="$PWD/home" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
    fuzz/brivane_state_fuzzer -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
    -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -artifact_prefix=artifacts/ \
    corpus ../fuzz/corpus/state
