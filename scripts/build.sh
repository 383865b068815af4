#!/usr/bin/env bash
# Configures and builds into a build folder.
#   scripts/build.sh                      everything (plug-in, standalone, tests, benchmarks) into build/
#   BUILD_DIR=build-asan scripts/build.sh -DBRIVANE_SANITIZE=address -- brivane_tests
#                                         configure options before "--", targets after it
set -euo pipefail
cd "$(dirname "$0")/.."

config="${BUILD_TYPE:-Release}"
dir="${BUILD_DIR:-build}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros,include_file_mtime,include_file_ctime}"
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

options=()
targets=()
seen_separator=0
for a in "$@"; do
    if [ "$a" = "--" ]; then seen_separator=1; continue; fi
    if [ "$seen_separator" -eq 1 ]; then targets+=("$a"); else options+=("$a"); fi
done

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$config" "${launcher[@]}" "${options[@]}"
if [ "${#targets[@]}" -gt 0 ]; then
    cmake --build "$dir" --parallel "$(nproc)" --target "${targets[@]}"
else
    cmake --build "$dir" --parallel "$(nproc)"
fi
