#!/usr/bin/env bash
# The compiles CI's own build does not make, made as a check only (the compiler's syntax
# check: everything it refuses, templates instantiated, is found; no code made, nothing
# linked), each with its README command's compiler and settings:
# - the fuzz command's, by clang (preset fuzz, in build/ci-clang): the program's sources and
#   the fuzz targets, with the precompiled header CI's build uses. The code generated for Qt
#   (moc, rcc) is made first, as the compiles include it: by CMake's own generators, called
#   directly, since the build's generator targets would first build the libraries each
#   target links;
# - the bench command's own sources, by g++ (preset bench, in build/ci-bench): the program's
#   sources in it are CI's build's, compiled there already.
# Ends non-zero naming each source a compiler refused.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
clang_build=build/ci-clang
cmake --preset fuzz -B "$clang_build" -DBRIX_PCH=ON >/dev/null
cmake --build "$clang_build" --target src/platform/CMakeFiles/brix_pch.dir/cmake_pch.hxx.pch >/dev/null
cores=$(nproc)
find "$clang_build" -name AutogenInfo.json -print0 | xargs -0 -r -P "$cores" -I{} cmake -E cmake_autogen {} Debug
find "$clang_build" -name 'AutoRcc_*_Info.json' -print0 | xargs -0 -r -P "$cores" -I{} cmake -E cmake_autorcc {} Debug
python3 scripts/lib/syntax_check.py "$clang_build" || status=1
bench_build=build/ci-bench
cmake --preset bench -B "$bench_build" >/dev/null
python3 scripts/lib/syntax_check.py "$bench_build" "$PWD/bench/" || status=1
exit "$status"
