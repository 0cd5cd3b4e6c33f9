#!/usr/bin/env bash
# What the fuzz command compiles (the program's sources and the fuzz targets), compiled as
# a check by the fuzz preset's compiler, clang, in build/ci-clang: the preset's own settings
# and flags, and the precompiled header CI's build uses, but no code made (clang's syntax
# check: everything clang refuses, templates instantiated, is found) and nothing linked.
# The code generated for Qt (moc, rcc) is made first, as the compiles include it: by CMake's
# own generators, called directly, since the build's generator targets would first build
# the libraries each target links. Used by CI, whose g++ build compiles everything else;
# ends non-zero naming each source clang refused.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/ci-clang
cmake --preset fuzz -B "$build" -DBRIX_PCH=ON >/dev/null
cmake --build "$build" --target src/platform/CMakeFiles/brix_pch.dir/cmake_pch.hxx.pch >/dev/null
cores=$(nproc)
find "$build" -name AutogenInfo.json -print0 | xargs -0 -r -P "$cores" -I{} cmake -E cmake_autogen {} Debug
find "$build" -name 'AutoRcc_*_Info.json' -print0 | xargs -0 -r -P "$cores" -I{} cmake -E cmake_autorcc {} Debug
python3 scripts/lib/syntax_check.py "$build"
