# shellcheck shell=bash
# Sourced by the commands that build (scripts/run.sh and scripts/demo.sh through
# scripts/lib/program.sh, scripts/test.sh, scripts/bench.sh, scripts/fuzz.sh), from the
# source tree: one build of ours at a time in a build folder, and a build that stops when told.
# Two builds in one folder would compile the same objects twice over and race on Ninja's
# own files (.ninja_log, .ninja_deps).
. scripts/lib/install.sh
. scripts/lib/run-group.sh

# How long a build waits for another in its folder: an hour, the time a first build of
# everything takes on two busy cores, twice over.
_build_lock_wait=3600

# lock_build_folder <folder>: makes the folder and takes the lock of its builds, on a
# descriptor that every process started from here on inherits, so that the lock is held until
# the last of them has ended, however the run ends (a run killed outright: once the run
# group's watcher has ended what it started). The lock is a file in the folder,
# .brix-build.lock, which only its owner can open. A command started by a run that holds the
# lock (scripts/test.sh in its run group) finds it held already on the descriptor it
# inherited. Where another build holds it, says so once, naming it, and waits for it to end,
# up to an hour (HUP, INT or TERM to this shell end the wait within a second, with 128 + the
# signal's number); then fails (75), saying what to do. Nothing another account left keeps a
# build waiting for good: another account cannot open the file, and one this account cannot
# open (another account's run in this folder made it) or that is no plain file is replaced by
# one of its own once no process holds a lock on it.
lock_build_folder() {
    local folder=$1 file link traps status=0
    mkdir -p "$folder"
    file=$(realpath "$folder")/.brix-build.lock
    for link in "/proc/$BASHPID/fd/"*; do
        [ "$(readlink "$link" 2>/dev/null)" = "$file" ] || continue
        # Inherited from the run that took the lock (the same open file, so the lock is this
        # one's too): flock says so at once.
        if flock -n "${link##*/}"; then
            _build_lock_fd=${link##*/}
            return 0
        fi
    done
    traps=$(trap -p HUP INT TERM)
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    _build_lock_take "$folder" "$file" || status=$?
    trap - HUP INT TERM
    eval "$traps"
    return "$status"
}

_build_lock_take() {
    local folder=$1 file=$2 end=$((SECONDS + _build_lock_wait)) said=""
    _build_lock_fd=""
    while :; do
        if [ -z "$_build_lock_fd" ]; then
            # Never opened through a link: only a plain file, or none (made then).
            if [ ! -L "$file" ] && { [ ! -e "$file" ] || [ -f "$file" ]; } && _build_lock_open "$file"; then
                :
            elif [ -z "$(_lock_pids "$file")" ]; then
                _build_lock_replace "$file" || return 1
                continue
            fi
        fi
        if [ -n "$_build_lock_fd" ] && flock -n "$_build_lock_fd"; then
            _build_lock_noted "$file"
            return 0
        fi
        [ -n "$said" ] || _build_say_waiting "$folder" "$file"
        said=1
        if ((SECONDS >= end)); then
            _build_say_timeout "$folder" "$file"
            unlock_build_folder
            return 75
        fi
        # A second at a time: a shell acts on a signal only once the command in its foreground
        # has ended.
        if [ -n "$_build_lock_fd" ]; then
            ! flock -w 1 "$_build_lock_fd" || { _build_lock_noted "$file"; return 0; }
        else
            sleep 1
        fi
    done
}

# unlock_build_folder: lets the lock go, for this shell and what it starts from now on (the
# program that the run command starts after its build holds no lock).
unlock_build_folder() {
    [ -n "${_build_lock_fd:-}" ] || return 0
    exec {_build_lock_fd}>&-
    _build_lock_fd=""
}

# build_in <folder> <command>...: runs a build (its configure and build) under the lock of the
# folder's builds (lock_build_folder), in a run group of its own (scripts/lib/run-group.sh):
# HUP, INT or TERM to this shell end the build at once, everything it started with it, and
# this shell with 128 + the signal's number. Returns the build's status; the lock is let go.
build_in() {
    local folder=$1 status=0
    shift
    lock_build_folder "$folder" || return
    run_in_group "" "$@" || status=$?
    unlock_build_folder
    return "$status"
}

# Opens the lock file (made with mode 0600 when there is none) on a descriptor of its own;
# fails where it cannot be opened.
_build_lock_open() {
    local umask_was fd
    umask_was=$(umask)
    umask 077
    { command exec {fd}>>"$1"; } 2>/dev/null || { umask "$umask_was"; return 1; }
    umask "$umask_was"
    _build_lock_fd=$fd
}

# A lock file of this account's own in place of what is there: made beside it (mode 0600)
# and renamed over it.
_build_lock_replace() {
    local new
    new=$(mktemp "$1.XXXXXX") && mv -fT "$new" "$1" && _build_lock_open "$1" && return 0
    [ -z "${new:-}" ] || rm -f "$new"
    echo "The lock of the builds in ${1%/*}, $1, is not this account's and cannot be replaced." >&2
    return 1
}

# Notes who holds the lock, for the next build to name: "<pid> <command>" in
# .brix-build.holder beside it (/proc/locks names flock, gone at once, for a lock it took on a
# shell's descriptor), made beside it and renamed into place, so nothing is written through a
# link.
_build_lock_noted() {
    local new
    new=$(mktemp "$1.XXXXXX") 2>/dev/null || return 0
    printf '%s %s\n' "$$" "$(_install_command_of "$$")" >"$new"
    mv -fT "$new" "${1%.lock}.holder" 2>/dev/null || rm -f "$new"
}

# The holder of the lock: the process noted while it runs.
_build_lock_holder() {
    local record
    record=$(head -c 200 "${1%.lock}.holder" 2>/dev/null | head -n 1) || record=""
    case ${record%% *} in
        "" | *[!0-9]*) ;;
        *) [ ! -d "/proc/${record%% *}" ] || { echo "pid ${record%% *}: ${record#* }"; return 0; } ;;
    esac
    echo "a process that does not say which"
}

_build_say_waiting() {
    echo "Another build is at work in $1, or runs its tests there ($(_build_lock_holder "$2")): this one waits for it to end," \
        "up to an hour (Ctrl+C ends the wait)."
}

_build_say_timeout() {
    echo "This build waited an hour for another in $1 ($(_build_lock_holder "$2")) and stops: when" \
        "that is no build or test run still at work, end it; then run the command again." >&2
}
