#!/usr/bin/env bash
# Sets up, builds and runs every test: the Release suite (windows inside a virtual X display),
# then the same unit tests (the engine's and the rest) and the host tests (the VST3 bundle built
# with the sanitizers too) under AddressSanitizer + UndefinedBehaviorSanitizer, the threaded tests
# of both unit-test executables under ThreadSanitizer, and every fuzz target for
# BRIVANE_FUZZ_SECONDS (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24")

scripts/build.sh
(cd build && "${xvfb[@]}" ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

if [ "${BRIVANE_SKIP_SANITIZERS:-0}" != "1" ]; then
    BUILD_DIR=build-asan scripts/build.sh -DBRIVANE_SANITIZE=address -DBRIVANE_BUILD_BENCH=OFF -- \
        brivane_engine_tests brivane_tests brivane_standin_mts brivane_host_tests
    asan=(env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
    for tests in brivane_engine_tests brivane_tests; do
        "${xvfb[@]}" "${asan[@]}" HOME="$PWD/build-asan/tests/home" "build-asan/tests/$tests" --gtest_brief=1
    done
    # The editor hosted through the VST3 bundle, opened, resized and closed while audio renders.
    "${xvfb[@]}" "${asan[@]}" HOME="$PWD/build-asan/tests/home" build-asan/tests/host/brivane_host_tests --gtest_brief=1

    BUILD_DIR=build-tsan scripts/build.sh -DBRIVANE_SANITIZE=thread -DBRIVANE_BUILD_BENCH=OFF -- \
        brivane_engine_tests brivane_tests brivane_standin_mts
    for tests in brivane_engine_tests brivane_tests; do
        TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
            "${xvfb[@]}" env HOME="$PWD/build-tsan/tests/home" "build-tsan/tests/$tests" --gtest_brief=1 \
            --gtest_filter="${BRIVANE_TSAN_FILTER:-*Concurren*:*Thread*:*Learn*:*ProcessBlock*}"
    done
fi

if [ "${BRIVANE_SKIP_FUZZ:-0}" != "1" ]; then
    scripts/fuzz.sh "${BRIVANE_FUZZ_SECONDS:-30}"
fi
