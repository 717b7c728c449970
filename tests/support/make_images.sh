#!/usr/bin/env bash
# Makes the decoder tests' pictures in DIR with ImageMagick: one file for each
# kind of image the plug-in reads (PNG in every colour type the tests name,
# progressive JPEG, BMP, run-length TGA) and a GIF it does not. Fixed seeds:
# the same pictures on every build.
#   tests/support/make_images.sh DIR
set -euo pipefail
dir=$1
mkdir -p "$dir"
cd "$dir"

# A picture with detail everywhere, and one with an alpha ramp; no dates
# or comments in the files.
same=(-strip -define png:exclude-chunks=date,time)
plasma() { convert -size "$1" -seed "$2" plasma:fractal -alpha off "${same[@]}" "${@:3}"; }
plasma_alpha() {
  convert -size "$1" -seed "$2" plasma:fractal \( -size "$1" gradient:white-none \) \
    -compose CopyOpacity -composite "${same[@]}" "${@:3}"
}

# Its first two pixels are known to the cache tests.
plasma 23x42 7 -fill '#FC0201' -draw 'point 0,0' -fill '#F90401' -draw 'point 1,0' PNG24:rgb.png
plasma_alpha 91x69 8 -interlace PNG PNG32:interlaced.png
plasma 72x27 9 -colors 200 PNG8:palette.png
plasma 16x16 10 -colors 4 -define png:bit-depth=2 PNG8:palette_2bit.png
plasma_alpha 16x16 11 -depth 16 PNG64:rgba_16bit.png
plasma 23x42 7 -interlace JPEG -quality 90 progressive.jpg
plasma 23x42 7 -type TrueColor -compress None BMP3:rgb.bmp
plasma 23x42 7 -colors 24 -type Palette -compress None BMP3:palette.bmp
plasma_alpha 32x32 12 BMP:alpha.bmp
plasma 23x42 7 -compress RLE TGA:rle.tga
# The TGA 2.0 footer: no extension or developer area, then the signature.
printf '\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0' >> rle.tga
plasma 23x42 7 -colors 24 palette.gif
