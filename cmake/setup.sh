#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
#
# Shared by ./run and ./test: installs the Debian packages the build needs (as root or
# through sudo), then configures and builds into the folder given as $1.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev libgl1-mesa-dev fonts-dejavu-core
          xvfb xauth xclip appstream desktop-file-utils python3 clang-format git dpkg-dev file
          dbus at-spi2-core python3-pyatspi)

source "$(dirname "$0")/packages.sh"
install_missing_packages "${packages[@]}"

build_dir=$1; shift
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Configured once; options given later (./test's) are applied to the existing folder too.
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
elif [ $# -gt 0 ]; then
    cmake -S . -B "$build_dir" "$@" >/dev/null
fi
cmake --build "$build_dir" --parallel "$(nproc)"
