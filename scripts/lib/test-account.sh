# shellcheck shell=sh
# Sourced by the checks that CI runs as root (check-windows.sh, check-hostile-news.sh through
# x-session.sh or directly): the program runs as the unprivileged test account CI names in
# BRIX_TEST_USER (brix-ci), as the suites do, so that it meets what a user's run meets.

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
