#!/usr/bin/env bash
# npm node-x12, the outside check of the X12 files (tools/netpeer/x12check.js), installed once
# into a cache folder outside the source tree, shared by every build folder:
#   ${TAX_NODE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/taxsuite-node}/node_modules/node-x12
# The e-filing tests look for it there (the same variables).
set -euo pipefail

version=1.7.1
dest=${TAX_NODE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/taxsuite-node}
if [ -f "$dest/node_modules/node-x12/package.json" ] &&
   grep -q "\"version\": \"$version\"" "$dest/node_modules/node-x12/package.json"; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  # Debian's nodejs comes without npm (a nodejs of another origin brings its own).
  as_root=(); [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends npm
fi
mkdir -p "$dest"
echo "Installing node-x12@$version into $dest"
npm install --prefix "$dest" --no-audit --no-fund --loglevel=error "node-x12@$version"
