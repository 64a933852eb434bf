#!/usr/bin/env bash
# Redraws the icon set from icon.svg; run by hand after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
# Without the date chunks, redrawing an unchanged icon.svg gives the same bytes.
render() { convert -background none -density 384 icon.svg -resize "$1x$1" -define png:exclude-chunks=date,time "PNG32:$2"; }
render 32 32x32.png
render 128 128x128.png
render 256 128x128@2x.png
render 512 icon.png
# The 16 by 16 image comes first: the default window icon is taken from it.
for size in 16 24 32 48 64 256; do render "$size" "ico-$size.png"; done
convert ico-16.png ico-24.png ico-32.png ico-48.png ico-64.png ico-256.png icon.ico
rm -f ico-*.png
