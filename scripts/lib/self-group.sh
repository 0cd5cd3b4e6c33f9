# shellcheck shell=sh disable=SC2154 # reads here from its caller
# Sourced by a check that starts servers and test programs of its own, for when it is run
# by itself (by hand) rather than inside a run (.ci/run, scripts/test.sh).

# rerun_in_group "$@": runs the calling script again, with its arguments, in a run group of
# its own (scripts/lib/run-group.sh): INT, TERM or HUP to its pid ends at once everything it
# started, and a SIGKILL too through the group's watcher; the temporary files of what was
# ended go with the group's folder. Inside a run already (BRIX_RUN_GROUP) it does nothing.
# Call it after the installs: sudo may ask on the terminal, which the group has none of.
# The caller sets `here` (the source tree).
rerun_in_group() {
    [ -z "${BRIX_RUN_GROUP:-}" ] || return 0
    # shellcheck disable=SC2016 # expanded by bash
    exec bash -c '. "$1"; shift; run_in_group "" "$@"' run "$here/scripts/lib/run-group.sh" sh "$0" "$@"
}
