#!/usr/bin/env bash
# Renders a short demo through the effect that Tavirro Omnivar starts with, using the
# project's own host: a second of a low tone and the tail after it, written to build/.
#
#   tools/render-demo.sh [BUILD_DIR] [OUT.wav]
#
# BUILD_DIR defaults to build/release, else build/dev; OUT defaults to build/omnivar-demo.wav.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-}"
if [ -z "$build" ]; then
    for candidate in "$root/build/release" "$root/build/dev"; do
        if [ -x "$candidate/tools/host/tavirro-host" ]; then
            build="$candidate"
            break
        fi
    done
fi
out="${2:-$root/build/omnivar-demo.wav}"

host="$build/tools/host/tavirro-host"
bundle="$build/bundles/Tavirro Omnivar.vst3"
if [ -z "$build" ] || [ ! -x "$host" ]; then
    echo "render-demo: no built tavirro-host (build the tavirro-host target first)" >&2
    exit 1
fi
if [ ! -d "$bundle" ]; then
    echo "render-demo: no bundle at $bundle (build TavirroOmnivar_VST3 first)" >&2
    exit 1
fi

mkdir -p "$(dirname "$out")"
# One second of a low tone, then three seconds for the effect's tail.
"$host" render "$bundle" --sine 220 --seconds 1 --tail 3 --rate 48000 --block 512 --out "$out"
echo "render-demo: wrote $out"
