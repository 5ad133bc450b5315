#!/usr/bin/env bash
# The main job: bind the add-in to the host emulator and let it tell what it is.
set -euo pipefail
build=${1:-build}
exec "$build/bin/zenta-host" --ui default info
