#!/usr/bin/env bash
# Writes a screenshot of every plug-in's editor as it opens (Tavirro Omnivar, Vorla and every
# compact plug-in), one PNG per plug-in, for looking at the editors after a change.
#
#   tools/screenshots.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR (default build/release) is configured for Release when it is not yet, and the host
# and the bundles are built there first; OUT_DIR defaults to build/screenshots. Without an X
# display the script runs itself under xvfb-run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
out="${2:-$root/build/screenshots}"
jobs="${JOBS:-$(nproc)}"

if [ -z "${DISPLAY:-}" ]; then
    if ! command -v xvfb-run >/dev/null; then
        echo "screenshots: no X display and no xvfb-run (tools/setup-deps.sh installs it)" >&2
        exit 1
    fi
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$0" "$build" "$out"
fi

compact=()
for dir in "$root"/compact/*/; do
    [ -f "$dir/artwork.py" ] && compact+=("$(basename "$dir")")
done

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVIRRO_TESTS=OFF -DTAVIRRO_BENCH=OFF
fi
targets=(tavirro-host TavirroOmnivar_VST3 Vorla_VST3)
for name in "${compact[@]}"; do targets+=("$name-vst3"); done
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

host="$build/tools/host/tavirro-host"
mkdir -p "$out"
failed=0
for name in "Tavirro Omnivar" Vorla "${compact[@]}"; do
    bundle="$build/bundles/$name.vst3"
    png="$out/${name// /}.png"
    if "$host" screenshot "$bundle" "$png" --settle 600; then
        echo "screenshots: wrote $png"
    else
        echo "screenshots: no screenshot of $name" >&2
        failed=1
    fi
done
exit "$failed"
