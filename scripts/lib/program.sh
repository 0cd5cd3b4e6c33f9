# shellcheck shell=bash
# Sourced by the commands that build the program and start it on the user's screen
# (scripts/run.sh, scripts/demo.sh); run from the source tree.
. scripts/lib/install.sh

# need_display: the program is a desktop program. Without a graphical session it could
# only end in Qt's abort after the whole build, so the command ends here, before anything
# is installed or built. QT_QPA_PLATFORM set means a platform was chosen on purpose.
need_display() {
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "Brixantello is a desktop program and needs a graphical session, and this one has none" \
             "(neither DISPLAY nor WAYLAND_DISPLAY is set). Run the command again from a terminal" \
             "on your desktop, or over 'ssh -X'. Nothing was installed or built." >&2
        exit 1
    fi
}

# build_program: installs what building and running need and builds the program alone in
# build/default, the folder the test command builds its tests in beside it, so that the
# program compiles once for both. A folder whose tests were configured keeps them (neither
# built nor dropped here: the next test command finds them as it left them); any other is
# configured without them, which needs none of the test packages. HUP, INT or TERM to the
# command's pid ends the install as Ctrl+C does (install_command), and the build at once, with
# everything it started (scripts/lib/build.sh: build_in); a build of ours already at work in
# build/default (another run command, the test command) is waited for, never joined. The
# program started afterwards holds no lock of the folder's builds.
build_program() {
    install_command bash scripts/install-deps.sh run
    . scripts/lib/build.sh
    # shellcheck disable=SC2016 # expanded by the build's shell
    build_in build/default bash -c '
        tests=()
        [ -e build/default/tests/CTestTestfile.cmake ] || tests=(-DBRIX_BUILD_TESTS=OFF)
        cmake --preset default "${tests[@]}" >/dev/null && cmake --build --preset default --target Bri510'
    program=build/default/src/app/Bri510
    if [ -d build/run ]; then
        echo "build/run, where earlier versions built the program for this command, is no longer" \
             "used (the program is built in build/default); 'rm -rf build/run' frees its space."
    fi
}

# start_program <arguments>: runs the program built and returns its status. When it aborts
# within seconds of its start, as Qt does when it cannot open its window, the user is told
# so in a sentence after Qt's own lines.
start_program() {
    local started=$SECONDS status=0
    "$program" "$@" || status=$?
    if [ "$status" -eq 134 ] && [ $((SECONDS - started)) -lt 15 ]; then
        echo "The program could not start: most often it could not open its window on the" \
             "display '${WAYLAND_DISPLAY:-${DISPLAY:-}}'. Check that the graphical session is" \
             "running and that this terminal may use it." >&2
    fi
    return "$status"
}
