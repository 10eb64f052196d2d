#!/usr/bin/env bash
# Renders the PNG icons (16 to 256 pixels) from the scalable ones; run after an SVG changes and
# commit what it writes (needs rsvg-convert, Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/icons"
for svg in scalable/*/*.svg; do
    context=$(basename "$(dirname "$svg")")
    name=$(basename "$svg" .svg)
    for size in 16 22 24 32 48 64 128 256; do
        mkdir -p "${size}x${size}/$context"
        rsvg-convert -w "$size" -h "$size" -o "${size}x${size}/$context/$name.png" "$svg"
    done
done
