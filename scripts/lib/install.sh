# Sourced by every script that installs what it uses (sh and bash alike).

# need_packages <package>...: installs the Debian packages named that are not installed yet,
# without their recommendations; the package lists are refreshed first and `sudo` is used
# when not root. Nothing is done when all are there.
need_packages() {
    _need_missing=""
    for _need_p in "$@"; do
        dpkg-query -W -f='${Status}' "$_need_p" 2>/dev/null | grep -q "install ok installed" ||
            _need_missing="$_need_missing $_need_p"
    done
    [ -n "$_need_missing" ] || return 0
    _need_sudo=""
    [ "$(id -u)" -eq 0 ] || _need_sudo=sudo
    echo "Installing:$_need_missing"
    # sudo drops the caller's environment: the front end is set on the far side of it.
    $_need_sudo apt-get update || return 1
    # shellcheck disable=SC2086 # one word a package
    $_need_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $_need_missing
}
