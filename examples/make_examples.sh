#!/usr/bin/env bash
# Writes the example scenes of the handbook's lesson with geomira-cli, so that
# they are always scenes the program itself made. Usage: make_examples.sh CLI DIR
set -euo pipefail
cli=$1
out=$2
mkdir -p "$out"

# scene NAME COMMAND... writes NAME.gmd; a name ending in .gms writes the
# construction as a script instead (scene files keep no loci).
scene() {
  local name=$1
  shift
  local args=(-c "seed 1")
  for command in "$@"; do args+=(-c "$command"); done
  if [[ $name == *.gms ]]; then
    args+=(-c "save-script $out/$name")
  else
    args+=(-c "save $out/$name.gmd")
  fi
  "$cli" run "${args[@]}" > /dev/null
}

scene 1_Punkte_im_Raum \
  "point A 2 0 0" "point B 0 3 0" "point C 0 0 4" "point D 2 3 4"

scene 2_Geraden \
  "point A 2 0 0" "point B 0 3 0" "select A B" "join-line" \
  "line h 0 0 4 1 1 -1"

scene 3_Ebenen_schneiden \
  "plane E1 2 1 2 -6" "plane E2 1 -1 1 -1" "select E1 E2" "intersect"

scene 4_Gerade_und_Ebene \
  "plane E1 2 1 2 -6" "line g 0 0 0 1 1 1" "select g E1" "intersect"

scene 5_Kugel_und_Ebene \
  "sphere K1 1 1 1 3" "plane E1 0 0 1 -2" "select K1 E1" "intersect"

scene 6_Parameter \
  "line g 0 0 0 1 2 2" "point P a 2*a 2*a" "point Q 4 0 0" "select P Q" "join-segment"

scene 7_Ortslinie.gms \
  "point P a 0,25*a^2 1" "select P" "locus O1 a -4 4 50"
