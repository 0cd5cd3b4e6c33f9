# shellcheck shell=sh
# Sourced by every script that installs what it uses (sh and bash alike).
# The packages are tools: while they install, no service they bring is started, and a server
# or scheduler the install enables at boot is disabled again; services enabled before, and
# the boot set-up of the packages pulled in, are left as they were (install_guarded).
# shellcheck disable=SC2030,SC2031 # the guard keeps its state in the subshell it runs in

# need_packages <package>...: installs the Debian packages named that are not installed yet,
# without their recommendations; `sudo` is used when not root. Nothing is done when all are
# there. The package lists are refreshed first; in a run that names a stamp file in
# BRIX_APT_STAMP (.ci/run: many scripts, each installing its own), only the first time.
# As root it first puts back what a guard left by an install killed outright holds.
need_packages() {
    [ "$(id -u)" -ne 0 ] || _install_stale_guard_back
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
# their services kept from starting, then disables at boot what the command enabled.
# Returns the command's status. It runs in a subshell of its own, whose traps put things
# back however it ends, and leaves the caller's traps alone.
# The guard is policy-rc.d, Debian's switch for that: for the command's time a guard of
# ours, which carries the policy-rc.d that was there (its bytes and mode, or where its link
# pointed) and is replaced by it when the command ends. Guarded installs wait for one another
# (a lock on the folder policy-rc.d lives in, let go when its holder ends however it ends), so
# none takes another's guard for the machine's own; a guard left by an install killed
# outright is known by its second line, and the next guarded install, or need_packages as
# root, puts back the original it carries.
install_guarded() (
    _ig_sudo=""
    [ "$(id -u)" -eq 0 ] || _ig_sudo=sudo
    _install_lock
    _ig_before=$(_install_boot_links)
    _ig_text=""
    trap '_install_unguard' EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    # The guard is written through a temporary file, gone before the command starts: an
    # install killed outright leaves only its guard, which the next one undoes.
    _ig_text=$(mktemp) && _install_guard_text >"$_ig_text" &&
        $_ig_sudo cp --remove-destination "$_ig_text" "$_install_policy" &&
        $_ig_sudo chmod 755 "$_install_policy" || exit 1
    rm -f "$_ig_text"
    "$@" 9<&-
)

_install_policy=/usr/sbin/policy-rc.d
_install_mark="# brixantello-install-guard: kept while packages install (scripts/lib/install.sh)"

# Takes the lock of the guarded installs on fd 9, waiting for the install that holds it;
# with "try", fails at once instead.
_install_lock() {
    exec 9</usr/sbin
    flock -n 9 && return 0
    [ "${1:-}" != try ] || return 1
    echo "Another install is under way: waiting for it to end."
    flock 9
}

# Whether policy-rc.d is a guard of ours.
_install_is_guard() {
    [ -f "$_install_policy" ] && [ ! -L "$_install_policy" ] &&
        [ "$($_ig_sudo sed -n '2{p;q}' "$_install_policy")" = "$_install_mark" ]
}

# Prints the guard: it refuses every start, and below that carries the policy-rc.d that was
# there: "# none", "# link <target>", or "# mode <mode>" then its bytes in base64 with "# "
# before each line. A guard left behind already carries the machine's own.
_install_guard_text() {
    printf '#!/bin/sh\n%s\nexit 101\n' "$_install_mark"
    if _install_is_guard; then
        $_ig_sudo sed '1,3d' "$_install_policy"
    elif [ -L "$_install_policy" ]; then
        printf '# link %s\n' "$(readlink "$_install_policy")"
    elif [ -e "$_install_policy" ]; then
        # Read through a file of its own, so that a failed read is seen.
        _ig_copy=$(mktemp) || return 1
        if ! $_ig_sudo cat "$_install_policy" >"$_ig_copy"; then
            rm -f "$_ig_copy"
            return 1
        fi
        printf '# mode %s\n' "$(stat -c %a "$_install_policy")"
        base64 "$_ig_copy" | sed 's/^/# /'
        rm -f "$_ig_copy"
    else
        echo "# none"
    fi
}

# Replaces a guard of ours by the policy-rc.d it carries; a policy-rc.d that is not ours (put
# there by someone else meanwhile) is left alone.
_install_guard_back() {
    _install_is_guard || return 0
    _gb_guard=$(mktemp) && _gb_copy=$(mktemp) || return 1
    if $_ig_sudo cat "$_install_policy" >"$_gb_guard"; then
        _gb_kept=$(sed -n '4{p;q}' "$_gb_guard")
        case $_gb_kept in
            "# none") $_ig_sudo rm -f "$_install_policy" ;;
            "# link "*) $_ig_sudo ln -sfn "${_gb_kept#\# link }" "$_install_policy" ;;
            "# mode "*)
                sed '1,4d; s/^# //' "$_gb_guard" | base64 -d >"$_gb_copy" &&
                    $_ig_sudo cp --remove-destination "$_gb_copy" "$_install_policy" &&
                    $_ig_sudo chmod "${_gb_kept#\# mode }" "$_install_policy" ;;
            *) false ;;
        esac || echo "The guard in $_install_policy could not be replaced by the file it kept:" \
            "services do not start until it is removed by hand." >&2
    fi
    rm -f "$_gb_guard" "$_gb_copy"
}

# A guard left by an install killed outright (none holds the lock) goes, root only.
_install_stale_guard_back() (
    _ig_sudo=""
    _install_is_guard || exit 0
    _install_lock try || exit 0
    echo "A guard an install left in $_install_policy is replaced by the file it kept."
    _install_guard_back
)

_install_unguard() {
    set +e
    [ -z "$_ig_text" ] || { rm -f "$_ig_text"; _install_guard_back; }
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
