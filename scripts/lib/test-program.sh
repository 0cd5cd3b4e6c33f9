# shellcheck shell=sh
# Sourced by the scripts that drive a test program (the test command builds them beside the
# program; the run command builds the program alone).

# need_test_program <path>: ends the script, saying what to build, when the test program it
# names is not built.
need_test_program() {
    [ -x "$1" ] && return 0
    echo "FAIL: no test program $1 (build the tests first: bash scripts/test.sh)" >&2
    exit 1
}
