#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour sanitizers) into
# build-fuzz/ and runs each for the given number of seconds (default 300), starting from its
# committed corpus:
#   scripts/fuzz.sh [SECONDS] [TARGET...]     targets: state preset learnmap brain midi settings (default all)
# The targets run at the same time, each on FUZZ_JOBS parallel jobs (default: the cores shared out). The
# script fails when any target finds a crash, a hang or a broken invariant; the input is then in
# build-fuzz/artifacts/<target>/ and the fuzzer's log is printed. New inputs go to
# build-fuzz/corpus/<target>. Worth committing afterwards: the inputs that add coverage, merged with
#   cd build-fuzz && fuzz/brivane_<target>_fuzzer -merge=1 -use_counters=0 -use_cmp=0 ../fuzz/corpus/<target> corpus/<target>
# and every crash input, once fixed, as a regression case in fuzz/corpus/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
shift || true
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(state preset learnmap brain midi settings)
jobs="${FUZZ_JOBS:-$(( $(nproc) / ${#targets[@]} > 0 ? $(nproc) / ${#targets[@]} : 1 ))}"

scripts/setup.sh clang libclang-rt-14-dev
fuzzers=()
for t in "${targets[@]}"; do fuzzers+=("brivane_${t}_fuzzer"); done
CC=clang CXX=clang++ BUILD_DIR=build-fuzz scripts/build.sh \
    -DBRIVANE_FUZZ=ON -DBRIVANE_SANITIZE=address -DBRIVANE_BUILD_TESTS=OFF -DBRIVANE_BUILD_BENCH=OFF -- "${fuzzers[@]}"

cd build-fuzz
rm -rf home/fuzz-work
mkdir -p home
pids=()
for t in "${targets[@]}"; do
    # Each from a folder of its own, where libFuzzer leaves its fuzz-N.log files.
    rm -rf "artifacts/$t" "logs/$t"
    mkdir -p "corpus/$t" "artifacts/$t" "logs/$t"
    (cd "logs/$t" && HOME="$PWD/../../home" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
        exec ../../fuzz/"brivane_${t}_fuzzer" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
        -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -artifact_prefix="../../artifacts/$t/" \
        -print_final_stats=1 "../../corpus/$t" "../../../fuzz/corpus/$t" >run.log 2>&1) &
    pids+=($!)
done
echo "fuzzing ${targets[*]} for ${seconds} s, $jobs jobs each"

failed=()
for i in "${!targets[@]}"; do
    t="${targets[$i]}"
    status=0
    wait "${pids[$i]}" || status=$?
    crashes=$(find "artifacts/$t" -type f | wc -l)
    if [ "$status" -ne 0 ] || [ "$crashes" -gt 0 ]; then
        failed+=("$t")
        echo "fuzz target $t FAILED (exit $status); inputs kept in build-fuzz/artifacts/$t:"
        find "artifacts/$t" -type f
        for log in "logs/$t"/fuzz-*.log; do
            if grep -q -E "ERROR|invariant broken|Timeout|deadly signal" "$log"; then tail -n 60 "$log"; fi
        done
    else
        runs=$(grep -h "stat::number_of_executed_units" "logs/$t"/fuzz-*.log 2>/dev/null | awk '{s += $2} END {print s + 0}')
        echo "fuzz target $t: no faults in $runs runs"
    fi
done

if [ "${#failed[@]}" -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]}"
    exit 1
fi
