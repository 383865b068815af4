#!/usr/bin/env bash
# Configures and builds everything (plug-in, standalone, tests, benchmarks) into build/, or into
# $BUILD_DIR; $BUILD_TARGET builds just that target; arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

config="${BUILD_TYPE:-Release}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros,include_file_mtime,include_file_ctime}"
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

dir="${BUILD_DIR:-build}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$config" "${launcher[@]}" "$@"
cmake --build "$dir" --parallel "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
