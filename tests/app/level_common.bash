# Shared by the level command tests (sourced; the .bash suffix keeps it out of the test list).
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TEMPOTRAIL_DATA_DIR="$work/data"
unset TEMPOTRAIL_RANDOM_SEED || true

# Sixteen beats at 120 bpm, switches every few beats (one burst), a highlight and a song range.
write_valid_text() {
  local tiles="" t
  for i in $(seq 1 32); do
    t=$(awk "BEGIN{print $i*0.5}")
    tiles+="${tiles:+,}$t,0,$((i % 8 == 0 ? 1 : 0)),$((i == 20 ? 1 : 0))"
  done
  printf '%s' "120|0.25|16|Shell%20Song|Tests|Tile#timestamp,action,colorChange,dropBeat#$tiles&Switch#timestamp,type#1.5,0,3.0,2,4.5,1,5,0,5.5,0,6,0,6.5,0,8,0,10.1,1,12,2&High Light Range#timestamp,length#9,3&Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#0.5,0.9,1,14,2" >"$1"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
