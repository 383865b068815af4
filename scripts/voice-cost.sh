#!/usr/bin/env bash
# Instructions per voice-sample under callgrind: 8, 16 and 40 held voices for one second (bench/plugin/
# VoiceCostBench.cpp), the default and the every-effect patch, oversampling off and on. Prints the
# voices' own cost (parameter push and synthesiser) and the whole processor's, per voice and sample.
#   scripts/voice-cost.sh [path to brivane_bench]     (default build/bench/brivane_bench)
# VOICES, PATCHES (0 default, 1 every effect) and OVERSAMPLED (0, 1) pick fewer rows, e.g. VOICES=16.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh valgrind bc
bench="${1:-build/bench/brivane_bench}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

printf '%-12s %-11s %6s %14s %14s\n' patch oversampled voices voices whole
for patch in ${PATCHES:-0 1}; do
    for os in ${OVERSAMPLED:-0 1}; do
        for voices in ${VOICES:-8 16 40}; do
            name="voiceCost/everyEffect:$patch/oversampled:$os/voices:$voices"
            for part in measuredVoiceBlocks measuredProcessorBlocks; do
                valgrind --tool=callgrind --callgrind-out-file="$out/$part" --collect-atstart=no \
                    --toggle-collect="*$part*" "$bench" --benchmark_filter="^$name/" >/dev/null 2>&1
            done
            voiceSamples=$((voices * 94 * 512))
            v=$(grep -m1 '^summary:\|^totals:' "$out/measuredVoiceBlocks" | awk '{print $2}')
            w=$(grep -m1 '^summary:\|^totals:' "$out/measuredProcessorBlocks" | awk '{print $2}')
            printf '%-12s %-11s %6s %14.1f %14.1f\n' "$([ $patch = 1 ] && echo every-effect || echo default)" "$os" \
                "$voices" "$(echo "$v / $voiceSamples" | bc -l)" "$(echo "$w / $voiceSamples" | bc -l)"
        done
    done
done
