#!/bin/sh
# Redraws the program's pictures into src/core/ui/images and rewrites src/core/ui/images.qrc.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/lib/install.sh"
need_packages g++ pkg-config qt6-base-dev
g++ -std=c++20 -fPIC -O1 -o "$tmp/make-images" "$here/make-images.cpp" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$tmp/make-images" "$root/src/core/ui/images"
