#!/usr/bin/env bash
# Sets up, builds and starts the standalone application.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec "build/BrivaneSynth_artefacts/Release/Standalone/Brivane Synth"
