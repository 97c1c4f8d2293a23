#!/usr/bin/env bash
# Installs the two WebAssembly DWG readers used as test oracles into the
# build tree (once) and runs the check of the DWG files kitdump writes.
# Exit 77 (skipped) when Node.js or the packages are not to be had.
set -u
kitdump=$1 work=$2 samples=$3
here=$(cd "$(dirname "$0")" && pwd)
modules=$work/oracle
command -v node >/dev/null && command -v npm >/dev/null || { echo "node/npm missing"; exit 77; }
if [ ! -d "$modules/node_modules/@mlightcad/libredwg-web" ] || [ ! -d "$modules/node_modules/@mlightcad/libdxfrw-web" ]; then
  mkdir -p "$modules"
  (cd "$modules" && [ -f package.json ] || echo '{"private": true}' > package.json)
  npm install --prefix "$modules" --no-audit --no-fund --silent \
      @mlightcad/libredwg-web@0.7.14 @mlightcad/libdxfrw-web@0.1.0 >/dev/null 2>&1 || { echo "npm install failed"; exit 77; }
fi
node "$here/dwg_oracle.mjs" "$kitdump" "$work/files" "$modules" "$samples" 2>&1 | grep -v '^parseDwg\|^WARNING: pline'
exit "${PIPESTATUS[0]}"
