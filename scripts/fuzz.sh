#!/usr/bin/env bash
# Builds the plug-in-state fuzzer with clang (libFuzzer, address and undefined-behaviour sanitizers)
# into build-fuzz/ and runs it for the given number of seconds (default 300) on all cores, starting
# from the committed corpus. New inputs go to build-fuzz/corpus, crashes to build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"

scripts/setup.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ BUILD_DIR=build-fuzz BUILD_TARGET=brivane_state_fuzzer scripts/build.sh \
    -DBRIVANE_FUZZ=ON -DBRIVANE_SANITIZE=ON -DBRIVANE_BUILD_TESTS=OFF -DBRIVANE_BUILD_BENCH=OFF

mkdir -p build-fuzz/corpus build-fuzz/artifacts build-fuzz/home
jobs="$(nproc)"
HOME="$PWD/build-fuzz/home" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
    build-fuzz/fuzz/brivane_state_fuzzer -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
    -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -artifact_prefix=build-fuzz/artifacts/ \
    build-fuzz/corpus fuzz/corpus/state
