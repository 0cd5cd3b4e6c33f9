# Sourced by every script that installs what it uses (sh and bash alike).
# The packages are tools: while they install, no service they bring is started, and a server
# or scheduler the install enables at boot is disabled again; services enabled before, and
# the boot set-up of the packages pulled in, are left as they were (install_guarded).
# shellcheck disable=SC2030,SC2031 # the guard keeps its state in the subshell it runs in

# need_packages <package>...: installs the Debian packages named that are not installed yet,
# without their recommendations; `sudo` is used when not root. Nothing is done when all are
# there. The package lists are refreshed first; in a run that names a stamp file in
# BRIX_APT_STAMP (.ci/run: many scripts, each installing its own), only the first time.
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
    if [ -z "${BRIX_APT_STAMP:-}" ] || [ ! -e "$BRIX_APT_STAMP" ]; then
        $_need_sudo apt-get update || return 1
        [ -z "${BRIX_APT_STAMP:-}" ] || : >"$BRIX_APT_STAMP"
    fi
    # sudo drops the caller's environment: the front end is set on the far side of it.
    # shellcheck disable=SC2086 # one word a package
    install_guarded $_need_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y \
        --no-install-recommends $_need_missing
}

# install_guarded <command>...: runs a command that installs or configures packages with
# their services kept from starting (policy-rc.d, Debian's switch for that, in place for the
# command's time, and a policy-rc.d that was there put back after), then disables at boot
# what the command enabled. Returns the command's status. It runs in a subshell of its own,
# whose traps put things back however it ends, and leaves the caller's traps alone.
install_guarded() (
    _ig_sudo=""
    [ "$(id -u)" -eq 0 ] || _ig_sudo=sudo
    _ig_before=$(_install_boot_links)
    _ig_saved="" _ig_mode=""
    if [ -e /usr/sbin/policy-rc.d ]; then
        _ig_saved=$(mktemp) || exit 1
        _ig_mode=$(stat -c %a /usr/sbin/policy-rc.d)
        $_ig_sudo cat /usr/sbin/policy-rc.d >"$_ig_saved" || exit 1
    fi
    trap '_install_unguard' EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    printf '#!/bin/sh\nexit 101\n' | $_ig_sudo tee /usr/sbin/policy-rc.d >/dev/null &&
        $_ig_sudo chmod 755 /usr/sbin/policy-rc.d || exit 1
    "$@"
)

_install_unguard() {
    set +e
    if [ -n "$_ig_saved" ]; then
        $_ig_sudo cp "$_ig_saved" /usr/sbin/policy-rc.d && $_ig_sudo chmod "$_ig_mode" /usr/sbin/policy-rc.d
        rm -f "$_ig_saved"
    else
        $_ig_sudo rm -f /usr/sbin/policy-rc.d
    fi
    _install_boot_links | while IFS= read -r _il_link; do
        case "
$_ig_before
" in
            *"
$_il_link
"*) ;;
            *) echo "$_il_link" ;;
        esac
    done | _install_disable_links
}

# The links that start a server or a scheduler at boot, systemd's and the init scripts' alike:
# those of the targets a machine reaches once it is up (servers, timers, sockets) and of
# the init scripts' multi-user runlevels. Boot set-up (sysinit.target, the init scripts'
# rcS.d: procps's kernel settings, x11-common's socket folders) is not among them.
_install_boot_links() {
    find /etc/systemd/system -mindepth 2 -maxdepth 2 \( -path '*/multi-user.target.wants/*' \
        -o -path '*/graphical.target.wants/*' -o -path '*/default.target.wants/*' \
        -o -path '*/timers.target.wants/*' -o -path '*/sockets.target.wants/*' \) 2>/dev/null
    find /etc/rc[2-5].d -maxdepth 1 -name 'S[0-9][0-9]*' 2>/dev/null
    true
}

# Disables what the links listed on stdin enable. This works on files alone, so also in a
# chroot or a container where systemd is not running.
_install_disable_links() {
    _il_links="" _il_names=""
    while IFS= read -r _il_link; do
        [ -L "$_il_link" ] || continue
        _il_links="$_il_links $_il_link"
        case "$_il_link" in
            /etc/rc*.d/S*) _il_name=${_il_link##*/S[0-9][0-9]} ;;
            *) _il_name=${_il_link##*/}; _il_name=${_il_name%.service} ;;
        esac
        case " $_il_names " in
            *" $_il_name "*) ;;
            *) _il_names="$_il_names $_il_name" ;;
        esac
    done
    [ -n "$_il_links" ] || return 0
    echo "Disabling at boot the services the install enabled (what a script needs, it starts itself):$_il_names"
    for _il_link in $_il_links; do
        [ -L "$_il_link" ] || continue
        case "$_il_link" in
            /etc/rc*.d/S*)
                $_ig_sudo update-rc.d "${_il_link##*/S[0-9][0-9]}" disable >/dev/null 2>&1 ||
                    $_ig_sudo rm -f "$_il_link" ;;
            *)
                if command -v systemctl >/dev/null; then
                    $_ig_sudo systemctl --root=/ --quiet disable "${_il_link##*/}" 2>/dev/null || true
                fi
                $_ig_sudo rm -f "$_il_link" ;;
        esac
    done
}
