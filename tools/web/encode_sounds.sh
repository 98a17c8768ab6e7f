#!/usr/bin/env bash
# The browser build's music as Ogg Vorbis: each Sounds/music_*.wav of a resources folder (the
# copy scripts/web preloads) becomes a .ogg beside it and the WAV goes, which the game finds
# under the same name. The tracks are long mono loops, a fifth of the download as WAV.
#   tools/web/encode_music.sh RESOURCES_FOLDER
set -euo pipefail
shopt -s nullglob
for wav in "$1"/Sounds/music_*.wav; do
  oggenc -Q -q 3 -o "${wav%.wav}.ogg" "$wav"
  printf '%s: %d -> %d bytes\n' "Sounds/${wav##*/}" "$(stat -c %s "$wav")" "$(stat -c %s "${wav%.wav}.ogg")"
  rm "$wav"  # a link to the repository's file: only the link goes
done
