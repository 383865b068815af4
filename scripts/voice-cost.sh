#!/usr/bin/env bash
# Instructions per voice-sample under callgrind: 40 held voices for one second (bench/plugin/
# VoiceCostBench.cpp), the default and the every-effect patch, oversampling off and on. Prints the
# voices' own cost (parameter push and synthesiser) and the whole processor's, per voice and sample.
#   scripts/voice-cost.sh [path to brivane_bench]     (default build/bench/brivane_bench)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh valgrind bc
bench="${1:-build/bench/brivane_bench}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

voiceSamples=$((40 * 94 * 512))
printf '%-12s %-11s %14s %14s\n' patch oversampled voices whole
for patch in 0 1; do
    for os in 0 1; do
        name="voiceCost/everyEffect:$patch/oversampled:$os"
        for part in measuredVoiceBlocks measuredProcessorBlocks; do
            valgrind --tool=callgrind --callgrind-out-file="$out/$part.$patch.$os" --collect-atstart=no \
                --toggle-collect="*$part*" "$bench" --benchmark_filter="^$name/" >/dev/null 2>&1
        done
        v=$(grep -m1 '^summary:\|^totals:' "$out/measuredVoiceBlocks.$patch.$os" | awk '{print $2}')
        w=$(grep -m1 '^summary:\|^totals:' "$out/measuredProcessorBlocks.$patch.$os" | awk '{print $2}')
        printf '%-12s %-11s %14.1f %14.1f\n' "$([ $patch = 1 ] && echo every-effect || echo default)" "$os" \
            "$(echo "$v / $voiceSamples" | bc -l)" "$(echo "$w / $voiceSamples" | bc -l)"
    done
done
