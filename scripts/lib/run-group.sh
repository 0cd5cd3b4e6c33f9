# shellcheck shell=bash
# Sourced by the long runs (.ci/run, scripts/test.sh) so that they stop when told to: bash runs
# a trap only once the command in the foreground has ended, which for a build and its tests
# is minutes; and a command that outlives a run killed outright goes on alone.

_run_group_lib=${BASH_SOURCE[0]}

# group_pids <session> <mark> [others]: the pids of the run's processes still running (a
# zombie is not: it has ended and only waits for its parent to read its status). They are
# those of the run's session, whatever process group they put themselves in (timeout makes
# one of its own), and those that left the session (setsid, a daemon's fork) but carry the
# run's mark in their environment (BRIX_RUN_GROUP=<mark>; readable for root, and for anyone
# of their own processes). Either may be empty. With "others", only those outside the
# process group of the session's first process (pgid = session).
group_pids() {
    local session=$1 mark=$2 others=${3:-} stat rest pid
    local -A marked=()
    if [ -n "$mark" ]; then
        while read -r pid; do
            marked[$pid]=1
        done < <(grep -lzxF "BRIX_RUN_GROUP=$mark" /proc/[0-9]*/environ 2>/dev/null |
            sed 's,^/proc/,,; s,/environ$,,')
    fi
    for stat in /proc/[0-9]*/stat; do
        { read -r rest <"$stat"; } 2>/dev/null || continue
        pid=${stat#/proc/}
        pid=${pid%/stat}
        rest=${rest##*) }
        # shellcheck disable=SC2086 # the fields after the name: state, parent, group, session ...
        set -- $rest
        [ "$1" != Z ] || continue
        [ -z "$others" ] || [ "$3" != "$session" ] || continue
        [ "$4" = "$session" ] || [ -n "${marked[$pid]:-}" ] || continue
        echo "$pid"
    done
}

# _group_pgid <pid>: the process group of a running process.
_group_pgid() {
    local rest
    { read -r rest <"/proc/$1/stat"; } 2>/dev/null || return 1
    rest=${rest##*) }
    # shellcheck disable=SC2086 # state, parent, group ...
    set -- $rest
    echo "$3"
}

# end_group <session> <mark>: TERM to every process of the run (group_pids): to the session's
# first group as a whole, which no process forked meanwhile escapes, and to each process
# outside it; then, pass after pass until none runs, to each process of a process group not
# met before, so that a step that left its group just after a pass (setsid, timeout) is told
# in the next. What a group already told starts after its TERM is its clean-up, left to end.
# KILL to those still running after ten seconds (time enough to hand a build folder back).
# Returns 0 once none runs, 1 naming those that still run five seconds after the KILL.
end_group() {
    local pids pid pgid end met
    local -A told=()
    if [ -n "$1" ]; then
        kill -TERM -- "-$1" 2>/dev/null
        told[$1]=1
    fi
    end=$((SECONDS + 10))
    while :; do
        # A group is marked told once the pass is over, so that each of its members is told.
        met=()
        for pid in $(group_pids "$1" "$2" others); do
            pgid=$(_group_pgid "$pid") || continue
            [ -z "${told[$pgid]:-}" ] || continue
            kill -TERM "$pid" 2>/dev/null
            met+=("$pgid")
        done
        for pgid in "${met[@]}"; do told[$pgid]=1; done
        pids=$(group_pids "$1" "$2")
        [ -n "$pids" ] || return 0
        ((SECONDS < end)) || break
        sleep 0.1
    done
    echo "Killing what still runs of the run's processes after 10 s." >&2
    end=$((SECONDS + 5))
    while ((SECONDS < end)); do
        # shellcheck disable=SC2086
        kill -KILL $pids 2>/dev/null
        sleep 0.1
        pids=$(group_pids "$1" "$2")
        [ -n "$pids" ] || return 0
    done
    echo "The run's processes ${pids//$'\n'/ } still run after SIGKILL." >&2
    return 1
}

# run_in_group <on_stop> <command>...: runs the command in a session and process group of its
# own (session = group = its pid) and returns its status once it has ended, ending what it
# left running (end_group). INT, TERM or HUP to this shell ends the run at once, whenever it
# comes: every process the command started, the command itself, then <on_stop> (a shell
# command, or empty); this shell exits with 128 + the signal's number. A signal that comes
# while the run starts is kept until the command is in its session, then acted on.
# SIGKILL cannot be caught: a watcher in a session of its own sees this shell go (the end of
# a pipe only this shell holds) and then does the same, so a run killed outright is ended and
# cleaned up too; it starts first, and the command tells it its session before it starts.
# The group gets a temporary folder of its own (TMPDIR, open to every account as /tmp is, for
# the account a run lends its build to): a process ended by a signal leaves its temporary
# files behind, and they go with the folder. A run that ends by itself removes the folder when
# empty, and otherwise keeps it and names it: what is left there was left by a step.
# Inside a run already in such a group (BRIX_RUN_GROUP, the run's mark, which the group's
# commands inherit) the command simply runs: the outer run ends the group as a whole.
# The group has no terminal: what may ask on the terminal (sudo's password) runs before.
# This shell starts only two processes before it waits (bash can lose an INT sent to it
# alone while it starts a process): the watcher and the command, which makes the folder.
# Two things it stands on are checked first: the run's mark is drawn from $SRANDOM, which
# bash has from 5.1 on (before, it is an unset name: every run would get the same mark and
# end the others' processes); and setsid starts the command without a fork only from a
# shell without job control (an interactive one makes each command a group leader, and the
# pid it knows would not be the session's).
# need_bash_51 <who>: fails, saying so, on a bash before 5.1, which has no $SRANDOM (an
# unset name there, the same for every run).
need_bash_51() {
    ((BASH_VERSINFO[0] * 100 + BASH_VERSINFO[1] >= 501)) && return 0
    echo "$1 needs bash 5.1 or later (\$SRANDOM); this is bash $BASH_VERSION." >&2
    return 1
}

run_in_group() {
    if [ -n "${BRIX_RUN_GROUP:-}" ]; then
        "${@:2}"
        return
    fi
    need_bash_51 run_in_group || return 1
    case $- in
        *m*) echo "run_in_group needs a shell without job control (set +m)." >&2; return 1 ;;
    esac
    _group=""
    _group_watch=""
    _group_busy=1
    _group_pending=""
    trap '_group_signal 129' HUP
    trap '_group_signal 130' INT
    trap '_group_signal 143' TERM
    # 64 random bits: a name no one else has made; the command makes the folder.
    printf -v _group_mark 'brix-run.%08x%08x' "$SRANDOM" "$SRANDOM"
    _group_tmp=${TMPDIR:-/tmp}/$_group_mark
    printf -v _group_on_stop 'rm -rf -- %q; %s' "$_group_tmp" "$1"
    # shellcheck disable=SC2016 # expanded by the watcher
    exec {_group_watch}> >(exec setsid bash -c '. "$1"; _group_watcher "$2" "$3"' \
        watcher "$_run_group_lib" "$_group_mark" "$_group_on_stop")
    [ -z "$_group_pending" ] || _group_stop "$_group_pending"
    # Started from a shell without job control the command is not a group leader, so setsid
    # makes its session without a fork: its pid is the session's. Such a shell starts it with
    # INT and QUIT ignored; it gets them back as a command in the foreground has them. In its
    # session it makes the temporary folder, writes its pid to the watcher, closes the
    # watcher's pipe, and starts.
    # shellcheck disable=SC2016 # expanded by sh
    BRIX_RUN_GROUP=$_group_mark TMPDIR=$_group_tmp setsid sh -c \
        'mkdir -m 1777 "$TMPDIR" || exit; echo $$ >&3; exec env --default-signal=INT,QUIT "$@" 3>&-' \
        sh "${@:2}" 3>&"$_group_watch" {_group_watch}>&- &
    _group=$!
    _group_busy=""
    [ -z "$_group_pending" ] || _group_stop "$_group_pending"
    local status=0
    wait "$_group" || status=$?
    # A signal while what the command left is ended is acted on once that is done.
    _group_busy=1
    if ! end_group "$_group" "$_group_mark"; then
        echo "The run could not end every process it started." >&2
        [ "$status" -ne 0 ] || status=1
    fi
    if [ -e "$_group_tmp" ] && ! rmdir "$_group_tmp" 2>/dev/null; then
        echo "Files the run left in its temporary folder are kept: $_group_tmp" >&2
    fi
    _group_release
    trap - HUP INT TERM
    if [ -n "$_group_pending" ]; then
        eval "$_group_on_stop"
        exit "$_group_pending"
    fi
    return "$status"
}

_group_signal() {
    if [ -n "$_group_busy" ]; then
        _group_pending=${_group_pending:-$1}
    else
        _group_stop "$1"
    fi
}

# Tells the watcher that this shell finished its work, and lets it go.
_group_release() {
    trap '' PIPE
    { echo finished >&"$_group_watch"; } 2>/dev/null
    exec {_group_watch}>&-
    trap - PIPE
}

# Waits (up to 5 s) until the command has made its session, or has ended.
_group_await_session() {
    local rest i
    for ((i = 0; i < 500; i++)); do
        { read -r rest <"/proc/$_group/stat"; } 2>/dev/null || return 0
        rest=${rest##*) }
        # shellcheck disable=SC2086 # state, parent, group, session ...
        set -- $rest
        [ "$1" != Z ] && [ "$4" != "$_group" ] || return 0
        sleep 0.01
    done
}

_group_stop() {
    # A second signal does not cut the clean-up short.
    trap '' HUP INT TERM
    echo "Stopped: ending the run's processes." >&2
    if [ -n "$_group" ]; then
        _group_await_session
        end_group "$_group" "$_group_mark" || echo "The run could not end every process it started." >&2
    fi
    eval "$_group_on_stop"
    [ -z "$_group_watch" ] || _group_release
    exit "$1"
}

# The watcher: learns the command's session from the command, then reads until the run's
# shell says it is done or is gone; when gone without a word, ends the run's processes and
# runs the clean-up. Its output may go to a reader that is gone too.
_group_watcher() {
    trap '' PIPE HUP INT
    local word session=""
    while read -r word; do
        case $word in
            finished) return 0 ;;
            "" | *[!0-9]*) ;;
            *) session=$word ;;
        esac
    done
    end_group "$session" "$1"
    eval "$2"
}
