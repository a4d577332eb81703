#!/usr/bin/env bash
# Builds make_docs and writes a documentation text for every registered effect that has
# none yet; run it after adding effects and commit the new texts. With --complete it
# instead appends the generated facts (category, collections, controls with their start
# values, first publication) to the texts that lack them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/docs -DCMAKE_BUILD_TYPE=Release -DTAVIRRO_TESTS=OFF -DTAVIRRO_BENCH=OFF >/dev/null
cmake --build build/docs -j"$(nproc)" --target make_docs
build/docs/host/make_docs "$@" res/tqpdoc
