# shellcheck shell=bash
# Sourced by the long runs (.ci/run, scripts/test.sh) so that they stop when told to: bash runs
# a trap only once the command in the foreground has ended, which for a build and its tests
# is minutes; and a command that outlives a run killed outright goes on alone.

_run_group_lib=${BASH_SOURCE[0]}

# group_running <pgid>: whether a process of the group is still running (a zombie is not:
# it has ended and only waits for its parent to read its status).
group_running() {
    local group=$1 stat rest
    for stat in /proc/[0-9]*/stat; do
        { read -r rest <"$stat"; } 2>/dev/null || continue
        rest=${rest##*) }
        # shellcheck disable=SC2086 # the fields after the name: state, parent, group ...
        set -- $rest
        [ "$3" = "$group" ] && [ "$1" != Z ] && return 0
    done
    return 1
}

# end_group <pgid>: TERM to every process of the group; KILL to those still running after
# ten seconds (time enough to hand a build folder back); returns once none runs.
end_group() {
    local end=$((SECONDS + 10))
    kill -TERM -- "-$1" 2>/dev/null || return 0
    while ((SECONDS < end)); do
        group_running "$1" || return 0
        sleep 0.1
    done
    echo "Killing what still runs of the run's processes after 10 s." >&2
    kill -KILL -- "-$1" 2>/dev/null
    end=$((SECONDS + 5))
    while ((SECONDS < end)); do
        group_running "$1" || return 0
        sleep 0.1
    done
}

# run_in_group <on_stop> <command>...: runs the command in a session and process group of its
# own (pgid = its pid) and returns its status once it has ended, ending what it left running.
# INT, TERM or HUP to this shell ends the whole group at once (end_group), runs <on_stop> (a
# shell command, or empty) and exits with 128 + the signal's number. SIGKILL cannot be caught:
# a watcher in a session of its own sees this shell go (the end of a pipe only this shell
# holds) and then does the same, so a run killed outright is ended and cleaned up too.
# The group gets a temporary folder of its own (TMPDIR, open to every account as /tmp is, for
# the account a run lends its build to): a process ended by a signal leaves its temporary
# files behind, and they go with the folder. A run that ends by itself removes the folder when
# empty, and otherwise keeps it and names it: what is left there was left by a step.
# Inside a run already in such a group (BRIX_RUN_GROUP, which the group's commands inherit)
# the command simply runs: the outer run ends the group as a whole.
# The group has no terminal: what may ask on the terminal (sudo's password) runs before.
run_in_group() {
    if [ -n "${BRIX_RUN_GROUP:-}" ]; then
        "${@:2}"
        return
    fi
    _group=""
    _group_watch=""
    _group_on_stop=$1
    trap '_group_stop 129' HUP
    trap '_group_stop 130' INT
    trap '_group_stop 143' TERM
    _group_tmp=$(mktemp -d -t brix-run.XXXXXXXX)
    _group_on_stop="rm -rf -- $(printf %q "$_group_tmp"); $1"
    chmod 1777 "$_group_tmp"
    # Started from a shell without job control the command is not a group leader, so setsid
    # makes its session without a fork: its pid is the group's. Such a shell starts it with
    # INT and QUIT ignored; it gets them back as a command in the foreground has them.
    BRIX_RUN_GROUP=1 TMPDIR=$_group_tmp setsid env --default-signal=INT,QUIT "${@:2}" &
    _group=$!
    # shellcheck disable=SC2016 # expanded by the watcher
    exec {_group_watch}> >(exec setsid bash -c '. "$1"; _group_watcher "$2" "$3"' \
        watcher "$_run_group_lib" "$_group" "$_group_on_stop")
    local status=0
    wait "$_group" || status=$?
    end_group "$_group"
    rmdir "$_group_tmp" 2>/dev/null || echo "Files the run left in its temporary folder are kept: $_group_tmp" >&2
    _group_release
    trap - HUP INT TERM
    return "$status"
}

# Tells the watcher that this shell finished its work, and lets it go.
_group_release() {
    trap '' PIPE
    { echo finished >&"$_group_watch"; } 2>/dev/null
    exec {_group_watch}>&-
    trap - PIPE
}

_group_stop() {
    # A second signal does not cut the clean-up short.
    trap '' HUP INT TERM
    echo "Stopped: ending the run's processes." >&2
    [ -z "$_group" ] || end_group "$_group"
    eval "$_group_on_stop"
    [ -z "$_group_watch" ] || _group_release
    exit "$1"
}

# The watcher: reads until the run's shell says it is done or is gone; when gone without a
# word, ends the group and runs the clean-up. Its output may go to a reader that is gone too.
_group_watcher() {
    trap '' PIPE HUP INT
    local word=""
    read -r word || true
    [ "$word" = finished ] && return 0
    end_group "$1"
    eval "$2"
}
