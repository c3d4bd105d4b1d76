#!/usr/bin/env bash
# Builds the handbook: every chapter (NN_*.md, in order) into one HTML page
# with a table of contents, the pictures in bilder/ beside it.
# Usage: build_html.sh PANDOC SOURCE_DIR PICTURE_DIR OUT_DIR
set -euo pipefail
pandoc=$1
src=$2
pictures=$3
out=$4
mkdir -p "$out/bilder"
cp "$pictures"/*.png "$out/bilder/"
cp "$src/handbuch.css" "$out/"
chapters=("$src"/[0-9][0-9]_*.md)
"$pandoc" --standalone --toc --toc-depth=1 --metadata title="Geomira – Handbuch" --metadata lang=de \
  --css handbuch.css --from markdown --to html5 --output "$out/index.html" "${chapters[@]}"
