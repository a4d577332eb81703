#!/usr/bin/env bash
# Loads every factory program of the compact plug-ins with programs in Debian's Ardour 7
# (package ardour, not installed by the project), headless, from the bundles in the directory
# given as its argument (default build/test/bundles of the source tree), and reads back what
# Ardour holds after each load. Fails unless each plug-in loads all its programs, every program
# reads back the same whichever came before it, and the session closes. Not part of `make test`,
# as Ardour is not one of the project's packages.
set -euo pipefail
# A directory given is taken from where the script was called.
bundles=
if [ $# -ge 1 ]; then bundles=$(realpath "$1"); fi
cd "$(dirname "$0")/../.."
bundles=${bundles:-$(realpath build/test/bundles)}
[ -d "$bundles" ] || { echo "no bundles in $bundles (build them first)"; exit 2; }
# The plug-ins with programs; the session script reads them from TAVIRRO_ARDOUR_PLUGINS.
names=(KeshComp KeshCompX2 KeshMultiComp KeshMultiCompX2 KeshDynamicEQ KeshEQ2)
command -v ardour7-lua > /dev/null || { echo "ardour7-lua not found (Debian package ardour)"; exit 2; }
scanner=/usr/lib/ardour7/ardour-vst3-scanner
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.vst3"
for name in "${names[@]}"; do
    ln -s "$bundles/$name.vst3" "$work/home/.vst3/$name.vst3"
    # The headless session reads the scanner's cache only.
    HOME="$work/home" LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 "$scanner" -f "$work/home/.vst3/$name.vst3" > /dev/null 2>&1
done
log="$work/log"
HOME="$work/home" TAVIRRO_ARDOUR_SESSION="$work/session" TAVIRRO_ARDOUR_PLUGINS="${names[*]}" timeout 300 ardour7-lua tools/ardour/load-programs.lua 2>&1 | tee "$log"
[ "$(grep -c 'programs loaded' "$log")" -eq "${#names[@]}" ] || { echo "FAILED: not every plug-in was loaded"; exit 1; }
if grep 'programs loaded' "$log" | awk '{ if ($4 != $6 || $4 == 0) bad = 1 } END { exit !bad }'; then
    echo "FAILED: a program did not load"; exit 1
fi
if grep 'programs loaded' "$log" | awk '{ if ($8 != 0) bad = 1 } END { exit !bad }'; then
    echo "FAILED: a program read back other values"; exit 1
fi
grep -q '^closed' "$log" || { echo "FAILED: the session did not close"; exit 1; }
echo "every program loaded and read back"
