#!/bin/sh
# Fetches the editor's typeface (Ubuntu Medium) and its licence from the npm registry
# package @expo-google-fonts/ubuntu into this folder.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
npm pack @expo-google-fonts/ubuntu@0.4.1 >/dev/null
tar xzf expo-google-fonts-ubuntu-*.tgz
cp package/500Medium/Ubuntu_500Medium.ttf "$here/Ubuntu-Medium.ttf"
cp package/LICENSE_FONT "$here/Ubuntu-Font-Licence.txt"
