# Sourced by the commands that build the program and start it on the user's screen
# (scripts/run.sh, scripts/demo.sh); run from the source tree.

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

# build_program: installs what building and running need and builds the program, without
# its tests, in its own folder build/run (the test command's build/default keeps its tests).
build_program() {
    bash scripts/install-deps.sh run
    cmake --preset run >/dev/null
    cmake --build build/run --target Bri510
    program=build/run/src/app/Bri510
}

# said_why <status>: after the program ended with <status>, a plain sentence when it could
# not open its window (Qt aborts then).
said_why() {
    [ "$1" -eq 134 ] || return 0
    echo "The program stopped at once: most often it could not open its window on the display" \
         "'${WAYLAND_DISPLAY:-${DISPLAY:-}}'. Check that the graphical session is running and" \
         "that this terminal may use it." >&2
}
