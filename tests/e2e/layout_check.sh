#!/bin/bash
# layout_check.sh LAYOUTCHECK RESOURCE_DIR
# Runs the layout check over every dialog and window definition of sendora, in English and in
# French, with the on-screen backend's font measures, on a virtual X server of its own. Fails
# with the tool's list of the controls that do not fit.
# Exits 77 (skipped) when Xvfb is missing.
set -u
check=$1 resources=$2
command -v Xvfb > /dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }
work=$(mktemp -d)
source "$(dirname "$0")/xvfb.sh"
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb 1024x768 || exit 1
TAX_TOOLKIT=fltk "$check" "$resources"
