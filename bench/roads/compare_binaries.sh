#!/usr/bin/env bash
# Runs two trelvin binaries on every shared sample drawing through each
# inbound road, with a plain configuration, with data/sample.config and with
# points written through length variables, and compares the QXL files and
# exit codes byte for byte. Extra drawings (for
# example tiled ones) may follow the two binaries.
#
#   bash bench/roads/compare_binaries.sh OLD_TRELVIN NEW_TRELVIN [DRAWING...]
# Each binary runs from its own folder's morvane/ installation files.
set -uo pipefail
old=$(realpath "$1"); new=$(realpath "$2"); shift 2
here=$(cd "$(dirname "$0")/../.." && pwd)
samples=${TRELVIN_SAMPLES:-$here/../shared/samples}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '/* plain */\n' > "$work/plain.config"
cp "$here/data/sample.config" "$work/sample.config"
printf 'TR_POIN length\n' > "$work/lengths.config"
roads_of() {
  case "$1" in
    *.igs|*.iges|*.IGS) echo "-igesin|-igesin -plus" ;;
    */r12/*.dxf|*r12*.dxf) echo "-dxf12in|-dxfin" ;;
    *.dxf) echo "-dxfin" ;;
    *.dwg) echo "-dwgin" ;;
  esac
}
files=$( (find "$samples" -type f \( -name '*.igs' -o -name '*.dxf' -o -name '*.dwg' \) 2>/dev/null; printf '%s\n' "$@") | sort)
runs=0; differ=0
while IFS= read -r f; do
  [ -n "$f" ] || continue
  IFS='|' read -ra roads <<< "$(roads_of "$f")"
  for road in "${roads[@]}"; do
    for cfg in plain sample lengths; do
      for which in old new; do
        bin=$old; [ $which = new ] && bin=$new
        mkdir -p "$work/$which"
        ( cd "$work/$which" && rm -f out.qxl && timeout 600 "$bin" $road "$f" out.qxl "$work/$cfg.config" >/dev/null 2>&1; echo $? > rc )
      done
      runs=$((runs + 1))
      same=1
      cmp -s "$work/old/rc" "$work/new/rc" || same=0
      if [ -e "$work/old/out.qxl" ] || [ -e "$work/new/out.qxl" ]; then
        cmp -s "$work/old/out.qxl" "$work/new/out.qxl" || same=0
      fi
      if [ $same = 0 ]; then
        differ=$((differ + 1))
        echo "DIFFERS: $road $cfg $f (exit $(cat "$work/old/rc") / $(cat "$work/new/rc"))"
      fi
    done
  done
done <<< "$files"
echo "$runs runs, $differ differ"
[ "$differ" -eq 0 ]
