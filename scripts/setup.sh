#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the resource scripts need, and any more
# packages named as arguments. Idempotent.
set -euo pipefail

packages=(
    cmake g++ make ninja-build pkg-config ccache patch
    libgtest-dev libgmock-dev libbenchmark-dev
    juce-modules-source
    libhwy-dev   # the voices' SIMD lanes (Highway, run-time dispatch)
    libfftw3-single3 libfftw3-dev # the amp's convolution, loaded at run time
    libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev libasound2-dev libx11-dev libxext-dev
    libxrandr-dev libxinerama-dev libxcursor-dev libgl-dev
    xvfb xauth fonts-dejavu-core
    # resource scripts (scripts/make-fonts.py, make-knob.py, make-bar-pictures.py, make-editor-pictures.py,
    # make-cheat-sheet.py), run with /usr/bin/python3; poppler-utils renders the guide's pages to look at
    fonts-dejavu-extra python3-fontforge python3-numpy python3-reportlab poppler-utils
    python3-pil # scripts/render-factory-bank.py draws the bank's contact sheet
    locales # the preset tests build a German number format from its sources
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo_cmd apt-get update
    $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
