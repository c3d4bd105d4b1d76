#!/usr/bin/env bash
# Renders the handbook's pictures from the example scenes with the program's
# own renderer, under a virtual display when there is none.
# Usage: render_pictures.sh CLI EXAMPLE_DIR OUT_DIR
set -euo pipefail
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
cli=$1
examples=$2
out=$3
mkdir -p "$out"
pictures=(
  "1_Punkte_im_Raum.gmd punkte.png"
  "2_Geraden.gmd geraden.png"
  "3_Ebenen_schneiden.gmd ebenen.png"
  "4_Gerade_und_Ebene.gmd gerade_ebene.png"
  "5_Kugel_und_Ebene.gmd kugel.png"
  "6_Parameter.gmd parameter.png"
  "7_Ortslinie.gms ortslinie.png"
)
for entry in "${pictures[@]}"; do
  read -r scene picture <<< "$entry"
  "$cli" render "$examples/$scene" "$out/$picture" --size 800x600
done
