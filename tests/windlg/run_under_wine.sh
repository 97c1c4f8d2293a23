#!/bin/sh
# Runs a cross-built GoogleTest program under Wine inside a virtual X server
# of its own and reads its summary.
#   run_under_wine.sh PROGRAM.exe PREFIX_DIR
# The Wine prefix lives in PREFIX_DIR (inside the build tree); it is made on
# the first run. Exit 77 (skipped) when Wine or Xvfb is missing.
set -u
exe=$1
dir=$2

for tool in wine wineserver Xvfb; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool not found (Debian wine, wine64, xvfb)"
    exit 77
  fi
done
if [ ! -f "$exe" ]; then
  echo "test program not built: $exe"
  exit 1
fi

mkdir -p "$dir"
export WINEPREFIX="$dir/prefix"
export WINEDEBUG=-all
# No Mono or Gecko installer on the first start of the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_CACHE_HOME="$dir/cache"
export HOME="$dir/home"
mkdir -p "$HOME" "$XDG_CACHE_HOME"

# A virtual X server on a free display; it names the display on fd 3.
rm -f "$dir/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
i=0
while [ ! -s "$dir/display" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ] || ! kill -0 $xvfb 2>/dev/null; then
    echo "Xvfb did not start:"; cat "$dir/xvfb.log"
    kill $xvfb 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY

# First start: the prefix is made, and Wine is told to manage the windows
# itself (there is no window manager; waiting for one costs seconds per
# window).
if [ ! -f "$dir/prefix.ready" ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >"$dir/prefix.log" 2>&1 &&
    touch "$dir/prefix.ready"
fi

log="$dir/windlg_tests.$$.log"
# A hung dialog must not outlive the test: the run is cut after two minutes.
if command -v timeout >/dev/null 2>&1; then
  timeout -k 5 120 wine "$exe" --gtest_color=no >"$log" 2>&1
else
  wine "$exe" --gtest_color=no >"$log" 2>&1
fi
rc=$?
wineserver -k 2>/dev/null
kill $xvfb 2>/dev/null
wait $xvfb 2>/dev/null
# Wine writes carriage returns before the line ends.
tr -d '\r' <"$log" >"$log.txt"
rm -f "$log"
cat "$log.txt"

passed=$(sed -n 's/^\[  PASSED  \] \([0-9][0-9]*\) tests\{0,1\}\..*/\1/p' "$log.txt")
if [ -z "$passed" ]; then
  echo "no GoogleTest summary in the output (exit code $rc)"
  exit 1
fi
if grep -q '^\[  FAILED  \]' "$log.txt" || [ $rc -ne 0 ]; then
  echo "Wine run failed (exit code $rc)"
  exit 1
fi
rm -f "$log.txt"
echo "Wine run: $passed tests passed"
exit 0
