#!/usr/bin/env bash
# Sets everything up, builds and starts the authoring program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec "${BUILD_DIR:-build}/apps/CorvandelCreate" "$@"
