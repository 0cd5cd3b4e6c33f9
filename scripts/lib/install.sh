# shellcheck shell=sh
# Sourced by every script that installs what it uses (sh and bash alike).
# The packages are tools: while they install, no service they bring is started, and a server
# or scheduler the install enables at boot is disabled again; services enabled before, and
# the boot set-up of the packages pulled in, are left as they were (install_guarded).
# shellcheck disable=SC2030,SC2031 # the guard keeps its state in the subshell it runs in

# need_packages <package>...: installs the Debian packages named that are not installed yet,
# without their recommendations; `sudo` is used when not root. Nothing is done when all are
# there. An install that fails, or is stopped (Ctrl+C, TERM, HUP), stops the caller: its
# status is returned (128 + the signal's number for a stop) and said in a line.
# It first puts back what a guard left by an install killed outright holds (as root, or
# through sudo where it asks no password; otherwise it says how, when no install follows).
need_packages() {
    _need_missing=$(_install_missing "$@")
    _install_stale_guard_back "$_need_missing"
    [ -n "$_need_missing" ] || return 0
    echo "Installing:$_need_missing"
    _need_status=0
    _install_packages "$@" || _need_status=$?
    # A lock not had in time was said where the wait ended.
    [ "$_need_status" -eq 0 ] || [ "$_need_status" -eq 75 ] || _install_say_stop "$_need_status"
    return "$_need_status"
}

# The packages named that are not installed (a list with a blank before each).
_install_missing() {
    for _im_p in "$@"; do
        dpkg-query -W -f='${Status}' "$_im_p" 2>/dev/null | grep -q "install ok installed" ||
            printf ' %s' "$_im_p"
    done
}

# _install_say_stop <status>: says that the install ended the command.
_install_say_stop() {
    case $1 in
        129) echo "The install was stopped (SIGHUP): nothing after it runs." ;;
        130) echo "The install was stopped (Ctrl+C, SIGINT): nothing after it runs." ;;
        143) echo "The install was stopped (SIGTERM): nothing after it runs." ;;
        *) echo "The install failed (status $1): nothing after it runs." ;;
    esac >&2
}

# _install_packages <package>...: the install itself, under the lock of the installs (see
# install_guarded), so that two commands started together do not meet in apt: the package
# lists are refreshed (in a run that names a stamp file in BRIX_APT_STAMP, .ci/run's many
# scripts each installing its own, only the first time), an install an earlier command left
# cut short is finished, then what is still missing is installed, guarded. Fails when apt
# fails, and when it ends well without having installed them all. apt reads nothing from the
# terminal: sudo then gives it none of its own, so Ctrl+C reaches this command as well as apt,
# and this command stops once apt has ended (apt itself finishes the step it is in).
_install_packages() (
    _ig_sudo=""
    [ "$(id -u)" -eq 0 ] || _ig_sudo=sudo
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    _install_lock || exit
    # What an install this one waited for put in is not asked for again.
    _ip_missing=$(_install_missing "$@")
    [ -n "$_ip_missing" ] || exit 0
    if [ -z "${BRIX_APT_STAMP:-}" ] || [ ! -e "$BRIX_APT_STAMP" ]; then
        $_ig_sudo apt-get update </dev/null 9<&- || exit
        [ -z "${BRIX_APT_STAMP:-}" ] || : >"$BRIX_APT_STAMP"
    fi
    _ip_fix=""
    if _install_cut_short; then
        # What dpkg cannot finish (a package whose unpacking was cut, or one whose set-up
        # fails) is left to apt, which completes the first and stops on the second.
        echo "An earlier install was cut short (dpkg was interrupted): it is finished first."
        install_guarded $_ig_sudo dpkg --force-confdef --force-confold --configure -a </dev/null || true
        _ip_fix=--fix-broken
    fi
    # sudo drops the caller's environment: the front end is set on the far side of it. A
    # configuration file changed on this machine is kept, and no question is asked about it.
    # shellcheck disable=SC2086 # one word a package
    install_guarded $_ig_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y \
        --no-install-recommends $_ip_fix -o Dpkg::Options::=--force-confdef \
        -o Dpkg::Options::=--force-confold $_ip_missing </dev/null || exit
    _ip_left=$(_install_missing "$@")
    if [ -n "$_ip_left" ]; then
        echo "apt ended without installing:$_ip_left" >&2
        exit 1
    fi
)

# Whether dpkg was stopped in the middle of its work, which `dpkg --configure -a` finishes
# (apt refuses every install until it has run): its journal holds updates not yet taken in,
# or a package is half installed, unpacked, half configured, or awaits or has triggers
# pending (the second letter of dpkg's status abbreviation: H, U, F, W, t). What else
# `dpkg --audit` lists (a package without its md5sums file, say) that command never
# changes: it is no sign of an install cut short.
_install_cut_short() {
    [ -n "$(ls -A /var/lib/dpkg/updates 2>/dev/null)" ] && return 0
    # shellcheck disable=SC2016 # dpkg-query's field
    dpkg-query -W -f='${db:Status-Abbrev}\n' 2>/dev/null | cut -c2 | grep -q '[HUFWt]'
}

# install_guarded <command>...: runs a command that installs or configures packages with
# their services kept from starting, then disables at boot what the command enabled.
# Returns the command's status. It runs in a subshell of its own, whose traps put things
# back however it ends, and leaves the caller's traps alone.
# The guard is policy-rc.d, Debian's switch for that: for the command's time a guard of
# ours, which carries the policy-rc.d that was there (its bytes and mode, or where its link
# pointed) and is replaced by it when the command ends. Everything of ours that touches apt
# or dpkg (the package lists' refresh, finishing an install cut short, the installs) runs
# under one lock (_install_lock), let go when its holder ends however it ends: a second
# command waits for the first, and no install takes another's guard for the machine's own.
# A guard left by an install killed outright is known by its second line, and the next
# guarded install, or need_packages, puts back the original it carries.
install_guarded() (
    _ig_sudo=""
    [ "$(id -u)" -eq 0 ] || _ig_sudo=sudo
    _install_lock || exit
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
# The lock of the installs: a file only root may open (mode 0600, in /run, where only root
# makes files), so that no other account can take it and keep the installs waiting.
_install_lock_file=/run/brix-install.lock
# How long an install waits for the one that holds the lock, in seconds: an hour, more than
# any install of these packages takes.
_install_wait=${BRIX_INSTALL_WAIT:-3600}

# Takes the lock of the installs on fd 9, waiting for the install that holds it (naming it)
# up to $_install_wait seconds; with "try", fails at once instead. A subshell of the holder
# holds it already. Fails, saying what to do, when the wait ends with the lock still held.
# As root the lock file is opened here; otherwise a shell through $_ig_sudo (the root side)
# opens it and holds the lock until fd 9 here, the only writer of its input, is closed:
# when the caller ends, however it ends. The holder writes its pid and command in the file.
_install_lock() {
    [ -z "${_install_held:-}" ] || return 0
    # This shell's pid (a subshell's, which $$ is not), and its command.
    # shellcheck disable=SC2016 # expanded by that shell
    _il_pid=$(exec sh -c 'echo $PPID')
    _il_command=$(_install_command_of "$_il_pid")
    if [ "$(id -u)" -ne 0 ]; then
        _install_lock_through_sudo "${1:-wait}" || return
    else
        _il_umask=$(umask)
        umask 077
        _il_status=0
        command exec 9>>"$_install_lock_file" || _il_status=1
        umask "$_il_umask"
        if [ "$_il_status" -ne 0 ] || ! chmod 600 "$_install_lock_file"; then
            echo "The lock of the installs, $_install_lock_file, cannot be opened." >&2
            return 1
        fi
        if ! flock -n 9; then
            [ "${1:-}" != try ] || { exec 9>&-; return 1; }
            _install_say_waiting "$(head -n 1 "$_install_lock_file")"
            _il_status=0
            lock_wait "$_install_wait" 9 || _il_status=$?
            if [ "$_il_status" -ne 0 ]; then
                [ "$_il_status" -ne 75 ] || _install_say_timeout "$(head -n 1 "$_install_lock_file")"
                exec 9>&-
                return "$_il_status"
            fi
        fi
        printf '%s %s\n' "$_il_pid" "$_il_command" >"$_install_lock_file"
    fi
    _install_held=1
}

# The root side of the lock, run through sudo: <lock file> <wait|try> <seconds> <pid>
# <command>. Says "busy" and what the holder wrote when another holds the lock, then
# "taken", writing <pid> <command> in the file, or "timeout" and the holder once the wait is
# over; then holds the lock until its input ends. Once it holds it no signal ends it: a
# stopped install puts its guard back, through sudo, under the lock.
# shellcheck disable=SC2016 # expanded by the root side
_install_lock_root='umask 077
command exec 9>>"$1" && chmod 600 "$1" || exit 1
if ! flock -n 9; then
    echo "busy $(head -n 1 "$1")"
    [ "$2" != try ] || exit 1
    # A second at a time, so that the wait ends with its caller: once the caller is gone
    # (by a stop sudo does not pass on, or an INT this side was started ignoring), the
    # input of this side is at its end, and no one is left to wait for.
    end=$(($(date +%s) + $3))
    until flock -w 1 9; do
        timeout 0.1 cat >/dev/null && exit 1
        [ "$(date +%s)" -lt "$end" ] || { echo "timeout $(head -n 1 "$1")"; exit 1; }
    done
fi
trap "" HUP INT TERM
printf "%s %s\n" "$4" "$5" >"$1"
echo taken
exec cat >/dev/null'

_install_lock_through_sudo() {
    _ls_dir=$(mktemp -d) || return 1
    if ! mkfifo "$_ls_dir/in" "$_ls_dir/out"; then
        rm -rf "$_ls_dir"
        return 1
    fi
    # shellcheck disable=SC2086 # _ig_sudo: the words of sudo
    $_ig_sudo sh -c "$_install_lock_root" sh "$_install_lock_file" "$1" "$_install_wait" "$_il_pid" \
        "$_il_command" <"$_ls_dir/in" >"$_ls_dir/out" &
    exec 9>"$_ls_dir/in"
    exec 8<"$_ls_dir/out"
    rm -rf "$_ls_dir"
    _ls_said="" _ls_record=""
    read -r _ls_said _ls_record <&8 || true
    if [ "$_ls_said" = busy ]; then
        if [ "$1" = try ]; then
            exec 8<&- 9>&-
            return 1
        fi
        _install_say_waiting "$_ls_record"
        read -r _ls_said _ls_record <&8 || true
    fi
    exec 8<&-
    case $_ls_said in
        taken) return 0 ;;
        timeout) _install_say_timeout "$_ls_record" ;;
        *) [ "$1" = try ] || echo "The lock of the installs could not be taken through sudo." >&2 ;;
    esac
    exec 9>&-
    [ "$_ls_said" != timeout ] || return 75
    return 1
}

# lock_wait <seconds> <fd>: waits for the lock on <fd> as `flock -w` does, up to <seconds>
# (status 75 when the time is up), a second at a time: a shell acts on a signal only once
# the command in its foreground has ended, so a stop during the wait ends the caller within
# a second instead of at the wait's end.
lock_wait() {
    _lw_end=$(($(date +%s) + $1))
    until flock -w 1 "$2"; do
        [ "$(date +%s)" -lt "$_lw_end" ] || return 75
    done
}

# The command line of process <pid>, shortened.
_install_command_of() {
    tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | cut -c1-120 | sed 's/ *$//'
}

# _lock_pids <path>: the pids that /proc/locks (which any account may read) says took a lock
# on <path> (a file or a folder), which names it by device and inode; running or not.
_lock_pids() {
    [ -e "$1" ] || return 0
    _lp_dev=$((0x$(stat -c %D "$1")))
    _lp_id=$(printf '%02x:%02x:%s' $(((_lp_dev >> 8) & 0xfff)) \
        $(((_lp_dev & 0xff) | ((_lp_dev >> 12) & 0xfff00))) "$(stat -c %i "$1")")
    awk -v id="$_lp_id" '$2 == "FLOCK" && $6 == id { print $5 }' /proc/locks 2>/dev/null
}

# lock_takers <path>: those of them that still run, one a line: "pid <pid> (<command>)". A
# lock that flock(1) took on a shell's descriptor names flock, gone at once, though the
# shell still holds it: that one is not among them.
lock_takers() {
    for _lt_pid in $(_lock_pids "$1"); do
        [ -d "/proc/$_lt_pid" ] || continue
        echo "pid $_lt_pid ($(_install_command_of "$_lt_pid"))"
    done
}

# The process that holds the lock of the installs, "pid <pid> (<command>)": the one
# /proc/locks names when it runs, else the one of <record> (what ours write in the lock
# file) when that one runs; nothing when neither does.
_install_lock_holder() {
    _lh=$(lock_takers "$_install_lock_file" | head -n 1)
    if [ -z "$_lh" ] && [ -n "$1" ] && [ -d "/proc/${1%% *}" ]; then
        _lh="pid ${1%% *} (${1#* })"
    fi
    echo "$_lh"
}

# How long an install waits for the lock, in words.
_install_wait_said() {
    if [ "$_install_wait" -lt 120 ]; then echo "$_install_wait seconds"; else echo "$((_install_wait / 60)) minutes"; fi
}

_install_say_waiting() {
    _sw_holder=$(_install_lock_holder "$1")
    echo "Another install is under way: waiting for it to end, up to $(_install_wait_said)" \
        "(the lock of the installs, $_install_lock_file, is held by ${_sw_holder:-a process that does not say which})."
}

_install_say_timeout() {
    _st_holder=$(_install_lock_holder "$1")
    _st_pid=${_st_holder#pid }
    _st_pid=${_st_pid%% *}
    echo "The install waited $(_install_wait_said) for the lock of the installs" \
        "($_install_lock_file), held by ${_st_holder:-a process that does not say which}, and stops." \
        "When that is no install still at work, end it (kill ${_st_pid:-<pid>}, as root); then run the" \
        "command again." >&2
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

# A guard left by an install killed outright (none holds the lock) goes: as root, or through
# sudo where it asks no password. Where it would ask one, and no install follows (<missing>
# empty: one that runs puts the guard back itself), the user is told how.
_install_stale_guard_back() (
    _ig_sudo=""
    _install_is_guard || exit 0
    if [ "$(id -u)" -ne 0 ]; then
        if ! sudo -n true 2>/dev/null; then
            [ -n "$1" ] || [ -n "$(_lock_pids "$_install_lock_file")" ] || _install_say_guard_left
            exit 0
        fi
        _ig_sudo="sudo -n"
    fi
    _install_lock try || exit 0
    echo "A guard an install left in $_install_policy is replaced by the file it kept."
    _install_guard_back
)

# Says that a guard is left, and the command that puts back what it replaced.
_install_say_guard_left() {
    _gl_kept=$(sed -n '4{p;q}' "$_install_policy")
    _gl_file=$_install_policy
    case $_gl_kept in
        "# none") _gl_do="sudo rm $_gl_file" ;;
        "# link "*)
            _gl_target=$(printf '%s' "${_gl_kept#\# link }" | sed "s/'/'\\\\''/g")
            _gl_do="sudo ln -sfn '$_gl_target' $_gl_file" ;;
        "# mode "*)
            _gl_do="sudo sh -c \"sed '1,4d; s/^# //' $_gl_file | base64 -d >$_gl_file.kept"
            _gl_do="$_gl_do && chmod ${_gl_kept#\# mode } $_gl_file.kept && mv $_gl_file.kept $_gl_file\"" ;;
        *) _gl_do="sudo rm $_gl_file (what it replaced is not known)" ;;
    esac
    echo "A guard that an install killed outright left in $_gl_file keeps every service on this" \
        "machine from starting. sudo asks for a password, so it is not put back here: run" \
        "\`sudo -v\` and this command again, or put back what the guard replaced with:" >&2
    echo "    $_gl_do" >&2
}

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
