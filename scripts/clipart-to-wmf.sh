#!/bin/sh
# Makes a corpus of real clip art as placeable Windows metafiles: the largest drawings of
# Debian's openclipart-svg, converted by Inkscape's command line.
#   apt-get install -y openclipart-svg inkscape
#   scripts/clipart-to-wmf.sh OUTDIR [COUNT] [SVGDIR]
# COUNT (default 200) drawings, the largest files first; each OUTDIR/<folder>-<name>.wmf.
# Two conversions run at once. A drawing Inkscape cannot convert is left out and named.
# The metafile tests read every file of CORVANDEL_CLIPART_DIR when it is set (the committed
# subset in tests/runtime/data/clipart is read always).
set -eu
out=${1:?usage: clipart-to-wmf.sh OUTDIR [COUNT] [SVGDIR]}
count=${2:-200}
svgs=${3:-/usr/share/openclipart/svg}
command -v inkscape >/dev/null || { echo "inkscape is not installed" >&2; exit 1; }
mkdir -p "$out"
find "$svgs" -type f -name '*.svg' -printf '%s\t%p\n' | sort -rn | head -n "$count" | cut -f2 |
while IFS= read -r svg; do
    rel=${svg#"$svgs"/}
    name=$(printf '%s' "${rel%.svg}" | tr '/ ' '--')
    printf '%s\t%s\n' "$svg" "$out/$name.wmf"
done |
xargs -P 2 -L 1 -d '\n' sh -c '
    svg=$(printf "%s" "$0" | cut -f1); wmf=$(printf "%s" "$0" | cut -f2)
    [ -s "$wmf" ] && exit 0
    HOME=${TMPDIR:-/tmp} timeout 300 inkscape --export-type=wmf --export-filename="$wmf" "$svg" >/dev/null 2>&1 ||
        { rm -f "$wmf"; echo "not converted: $svg" >&2; }
'
ls "$out"/*.wmf | wc -l
