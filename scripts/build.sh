#!/usr/bin/env bash
# Configures and builds in Release (or the type given in BUILD_TYPE) into build/ (or
# BUILD_DIR): everything, or only the targets named as arguments. The build folder is configured again whenever the type or CMAKE_ARGS differ
# from those it was last configured with, so that options given later take effect.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${BUILD_DIR:-build}"
args=(-G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}")
# CMAKE_ARGS is a list of words (e.g. "-DCORVANDEL_WERROR=ON -DCORVANDEL_ASAN=ON").
read -r -a extra <<< "${CMAKE_ARGS:-}"
args+=("${extra[@]}")
stamp="$dir/.configured-with"
if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "${args[*]}" ]; then
  cmake -S . -B "$dir" "${args[@]}"
  printf '%s' "${args[*]}" > "$stamp"
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
