#!/usr/bin/env bash
# The browser build's sounds as Ogg Vorbis: each Sounds/*.wav of a resources folder (the copy
# scripts/web preloads) becomes a .ogg beside it and the WAV goes; the game finds either under
# the same name. As WAV they were a quarter of the download (the music loops most of it); the
# mixer decodes an effect once, when it is loaded.
#   tools/web/encode_sounds.sh RESOURCES_FOLDER
set -euo pipefail
shopt -s nullglob
before=0 after=0
for wav in "$1"/Sounds/*.wav; do
  oggenc -Q -q 3 -o "${wav%.wav}.ogg" "$wav"
  before=$((before + $(stat -c %s "$wav"))) after=$((after + $(stat -c %s "${wav%.wav}.ogg")))
  rm "$wav"  # a link to the repository's file: only the link goes
done
echo "Sounds: $before bytes of WAV -> $after bytes of Ogg Vorbis"
