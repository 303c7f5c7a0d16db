#!/bin/sh
# Writes the picture fixtures of the loader tests: one 320 × 200 picture, red
# on the left half and blue on the right, in every format the loader reads.
# Needs Debian's imagemagick and libheif-examples; the outputs are committed.
set -eu
cd "$(dirname "$0")"
IM=/usr/bin/convert
$IM -size 320x200 xc:'#d04020' -fill '#2050c0' -draw 'rectangle 160,0 319,199' -strip PNG24:base.png
$IM base.png -quality 90 -strip picture.jpg
cp base.png picture.png
$IM base.png -strip picture.gif
$IM base.png -quality 90 -define webp:lossless=false picture.webp
heif-enc -q 90 -o picture.heic base.png >/dev/null
rm base.png
