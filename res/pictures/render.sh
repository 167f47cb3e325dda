#!/usr/bin/env bash
# Regenerates every rendered picture in this folder from the SVG sources.
# Run it after editing an SVG and commit the results; the build only uses the outputs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# tool -> Debian package; install only what is missing, quietly
missing=()
command -v rsvg-convert >/dev/null 2>&1 || missing+=(librsvg2-bin)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
if ((${#missing[@]})); then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 16 and 24 px get the simplified drawing; globe.svg smears at that size
for size in 128 96 72 64 48 32 24 16; do
    src=globe.svg
    ((size > 24)) || src=globe-small.svg
    rsvg-convert -w "$size" -h "$size" -o "$work/globe-$size.png" "$here/$src"
done
for name in add delete create; do
    rsvg-convert -w 16 -h 16 -o "$work/$name.png" "$here/$name.svg"
done

python3 "$here/pack.py" "$work" "$here"
