#!/usr/bin/env bash
# Sets everything up, builds the three programs (not the tests, fuzz replays or benchmarks:
# scripts/test.sh builds those) and starts the authoring program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh corvandel_programs
exec "${BUILD_DIR:-build}/apps/CorvandelCreate" "$@"
