#!/usr/bin/env bash
# Copies every built bundle into the user's VST3 folder, replacing older copies.
set -euo pipefail
from="${1:?usage: install-bundles.sh <bundle dir>}"
to="${HOME}/.vst3"
mkdir -p "$to"
shopt -s nullglob
for bundle in "$from"/*.vst3; do
    name=$(basename "$bundle")
    rm -rf "${to:?}/$name"
    cp -r "$bundle" "$to/"
    echo "Installed $to/$name"
done
