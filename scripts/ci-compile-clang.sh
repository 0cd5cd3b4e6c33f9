#!/usr/bin/env bash
# What the fuzz command compiles (the program's sources and the fuzz targets), compiled as
# a check by the fuzz preset's compiler, clang, in build/ci-clang: the preset's own settings
# and flags, and the precompiled header CI's build uses, but no code made (clang's syntax
# check: everything clang refuses, templates instantiated, is found) and nothing linked.
# The code generated for Qt (moc) is made first, as the compiles include it. Used by CI,
# whose g++ build compiles everything else; ends non-zero naming each source clang refused.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/ci-clang
cmake --preset fuzz -B "$build" -DBRIX_PCH=ON >/dev/null
mapfile -t generated < <(cmake --build "$build" --target help | sed -n 's/^\([A-Za-z0-9_]*_autogen\): .*/\1/p')
cmake --build "$build" --target brix_pch "${generated[@]}" >/dev/null
python3 scripts/lib/syntax_check.py "$build"
