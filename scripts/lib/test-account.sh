# shellcheck shell=sh
# Sourced by the checks that CI runs as root (check-windows.sh through x-session.sh, and
# check-hostile-news.sh): the program runs as the unprivileged test account CI names in
# BRIX_TEST_USER (brix-ci), as the suites do, so that it meets what a user's run meets, and
# with a home of its own in the check's throw-away folder.

# test_account <program>: prints the account to run the program as: BRIX_TEST_USER when this
# is root and that account can run the program; nothing otherwise (saying why, when an account
# was named but cannot).
test_account() {
    [ "$(id -u)" -eq 0 ] && [ -n "${BRIX_TEST_USER:-}" ] || return 0
    # shellcheck disable=SC2046 # the words of the prefix
    if $(account_words "$BRIX_TEST_USER") test -x "$1"; then
        echo "$BRIX_TEST_USER"
    else
        echo "$BRIX_TEST_USER cannot run $1: it runs as $(id -un)." >&2
    fi
}

# account_words <account>: the words that run a command as the account, with the caller's
# environment (root only).
account_words() {
    echo "setpriv --reuid=$1 --regid=$(id -g "$1") --init-groups --"
}

# home_words <folder>: makes a home of its own in <folder> and prints the environment words
# that give it to a command: HOME and the XDG folders (caches, settings, data, state, the
# runtime folder), so that nothing the command or its libraries keep (fontconfig's cache,
# openbox's, Qt's runtime folder) lands in the caller's home or in /tmp.
home_words() {
    mkdir -p "$1/home" "$1/run" && chmod 0700 "$1/run" || return 1
    echo "HOME=$1/home XDG_CACHE_HOME=$1/home/.cache XDG_CONFIG_HOME=$1/home/.config" \
        "XDG_DATA_HOME=$1/home/.local/share XDG_STATE_HOME=$1/home/.local/state XDG_RUNTIME_DIR=$1/run"
}
