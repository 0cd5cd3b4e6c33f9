# shellcheck shell=sh
# Sourced by every script that installs what it uses (sh and bash alike).
# The packages are tools: while they install, no service they bring is started, and a server
# or scheduler the install enables at boot is disabled again; services enabled before, and
# the boot set-up of the packages pulled in, are left as they were (the guard, below). Another
# package manager at work (the system's own updates, an install in another terminal) is
# waited for, and nothing it does is taken for ours.
# shellcheck disable=SC2030,SC2031 # the guard keeps its state in the subshell it runs in

# need_packages <package>...: installs the Debian packages named that are not installed yet,
# without their recommendations; `sudo` is used when not root. Nothing is done when all are
# there. An install that fails, or is stopped (Ctrl+C, TERM, HUP), stops the caller: its
# status is returned (128 + the signal's number for a stop) and said in a line.
# It first puts back what a guard left by an install killed outright holds, and disables what
# that install enabled at boot (as root, or through sudo where it asks no password; otherwise
# it says how, when no install follows); a wait for dpkg's lock there that ends without it,
# or a stop, stops the caller as an install does.
need_packages() {
    _need_missing=$(_install_missing "$@")
    _need_status=0
    _install_stale_guard_back "$_need_missing" || _need_status=$?
    if [ "$_need_status" -eq 0 ] && [ -n "$_need_missing" ]; then
        echo "Installing:$_need_missing"
        _install_packages "$@" || _need_status=$?
    fi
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
# cut short is finished, then what is still missing is installed, guarded. Each step first
# waits for another package manager that holds the lock it needs. Fails when apt fails, and
# when it ends well without having installed them all. apt reads nothing from the terminal:
# sudo then gives it none of its own, so Ctrl+C reaches this command as well as apt. apt
# then ends at once while it downloads; once it has begun to unpack, it installs what it has
# begun to the end, and this command stops when apt has ended.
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
        # apt's refresh fails at once where another holds the lists' lock.
        _install_wait_free "$_install_lists_lock" || exit
        $_ig_sudo apt-get update </dev/null 9<&- || exit
        [ -z "${BRIX_APT_STAMP:-}" ] || : >"$BRIX_APT_STAMP"
    fi
    # A running install fills dpkg's journal and package states as one cut short does: they
    # are read only while no package manager holds dpkg's lock.
    # shellcheck disable=SC2086 # the two locks
    _install_wait_free $_install_dpkg_locks || exit
    _ip_fix=""
    if _install_cut_short; then
        # What dpkg cannot finish (a package whose unpacking was cut, or one whose set-up
        # fails) is left to apt, which completes the first and stops on the second.
        echo "An earlier install was cut short (dpkg was interrupted): it is finished first."
        # Its failure is apt's to finish; a wait for dpkg's lock that ran out was said, and stops.
        install_guarded dpkg --force-confdef --force-confold --configure -a </dev/null || {
            _ip_status=$?
            [ "$_ip_status" -ne 75 ] || exit 75
        }
        _ip_fix=--fix-broken
    fi
    trap '_install_after_apt' EXIT
    # shellcheck disable=SC2086 # one word a package
    _install_apt $_ip_fix $_ip_missing || exit
    _ip_left=$(_install_missing "$@")
    if [ -n "$_ip_left" ]; then
        echo "apt ended without installing:$_ip_left" >&2
        exit 1
    fi
)

# _install_apt [--fix-broken] <package>...: apt-get install, guarded by apt itself. Its hooks
# around the runs of dpkg (DPkg::Pre-Invoke, DPkg::Post-Invoke) run while apt holds dpkg's
# lock: the guard is set and the boot links noted once no other package manager can be at
# work, and the guard is put back (what this install enabled disabled) before another can
# begin, so nothing another package manager does meets the guard or is undone. apt waits for
# dpkg's lock itself as long as the installs wait for one another, for one that took it
# after the wait above. sudo drops the caller's environment: what the hooks and apt read is
# set on the far side of it. A configuration file changed on this machine is kept, and no
# question is asked about it.
_install_apt() {
    # shellcheck disable=SC2016 # expanded by the hooks' shell
    $_ig_sudo env DEBIAN_FRONTEND=noninteractive BRIX_INSTALL_CODE="$_install_code" \
        apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout="$_install_wait" \
        -o 'DPkg::Pre-Invoke::=eval "$BRIX_INSTALL_CODE" && _install_guard_set' \
        -o 'DPkg::Post-Invoke::=eval "$BRIX_INSTALL_CODE" && _install_guard_back' \
        -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "$@" </dev/null 9<&-
}

# After apt, however this ends: a guard that apt left (it was killed before its hook put the
# guard back) goes at once where dpkg's lock is free, through sudo only where it asks no
# password. Where dpkg is still at work (apt's dpkg goes on without it) the guard keeps its
# services from starting, and the next install puts it back.
_install_after_apt() {
    _install_is_guard || return 0
    if [ -n "$_ig_sudo" ]; then
        sudo -n true </dev/null >/dev/null 2>&1 || { _install_say_guard_stays; return 0; }
        _ig_sudo="sudo -n"
    fi
    _install_under_dpkg_lock 0 true 9<&- || _install_say_guard_stays
}

_install_say_guard_stays() {
    echo "apt ended before it put back the guard in $_install_policy: it stays (no service" \
        "starts) until the next install puts it back." >&2
}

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

# install_guarded <command>...: runs a command that installs or configures packages through
# dpkg (as root, through sudo when not) while this install holds dpkg's lock, with the guard
# set around it, and returns its status. Everything of ours that touches apt or dpkg (the
# package lists' refresh, finishing an install cut short, the installs) runs under one lock
# (_install_lock), let go when its holder ends however it ends: a second command waits for
# the first. Another package manager is waited for (_install_wait_free), then dpkg's lock
# is taken as apt takes it (_install_holder), and the command runs with it as dpkg runs
# under apt (DPKG_FRONTEND_LOCKED). It runs in a subshell of its own and leaves the
# caller's traps alone.
install_guarded() (
    _ig_sudo=""
    [ "$(id -u)" -eq 0 ] || _ig_sudo=sudo
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    _install_lock || exit
    # shellcheck disable=SC2086 # the two locks
    _install_wait_free $_install_dpkg_locks || exit
    _install_under_dpkg_lock "$_install_wait" "$@" 9<&-
)

# _install_under_dpkg_lock <seconds> <command>...: the root side of install_guarded.
_install_under_dpkg_lock() {
    $_ig_sudo env BRIX_INSTALL_CODE="$_install_code" perl -e "$_install_holder" "$@"
}

# The holder of dpkg's lock, in Perl (perl-base is on every Debian system): <seconds>
# <command>... takes dpkg's two locks as apt and dpkg take them (fcntl write locks on
# lock-frontend, then lock), waiting for them up to <seconds>, a fifth of a second at a time
# (saying once who holds them; when time is up it says so too, and ends with 75). Then it
# becomes a shell that keeps them (_install_guarded_run): the lock of a process stays with it
# through exec as long as the descriptor stays open.
# shellcheck disable=SC2016 # Perl's own
_install_holder='use Fcntl;
my ($wait, @command) = @ARGV;
my $end = time + $wait;
my $lock = pack("s s x![q] q q i x![q]", F_WRLCK, 0, 0, 0, 0);
my (@held, $said);
sub say_ { system("sh", "-c", "$ENV{BRIX_INSTALL_CODE}\n" . shift() . q{ "$@"}, "sh", @_); }
for my $file ("/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock") {
    sysopen(my $fh, $file, O_RDWR | O_CREAT, 0640) or die "$file: $!\n";
    fcntl($fh, F_SETFD, 0) or die "$file: $!\n";
    until (fcntl($fh, F_SETLK, $lock)) {
        my $holder = $lock;
        my $pid = fcntl($fh, F_GETLK, $holder) ? (unpack("s s x![q] q q i", $holder))[4] : 0;
        if (time >= $end) {
            say_("_install_say_busy_timeout", $file, $pid, $wait) if $wait > 0;
            exit 75;
        }
        say_("_install_say_busy", $file, $pid, $wait) unless $said++;
        select(undef, undef, undef, 0.2);
    }
    push @held, $fh;
}
exec "sh", "-c", "$ENV{BRIX_INSTALL_CODE}\n" . q{_install_guarded_run "$@"}, "sh", (map { fileno $_ } @held), @command;
'

_install_policy=/usr/sbin/policy-rc.d
_install_mark="# brixantello-install-guard: kept while packages install (scripts/lib/install.sh)"
_install_links_mark="# boot links before the install:"
# The locks of dpkg (its front end, which apt holds through an install, and its own), and
# the one of apt's package lists.
_install_dpkg_locks="/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock"
_install_lists_lock=/var/lib/apt/lists/lock
# How long an install waits for the one that holds a lock it needs, in seconds: an hour,
# more than any install of these packages takes.
_install_wait=${BRIX_INSTALL_WAIT:-3600}

# What the root side runs (the hooks of apt, the holder of dpkg's lock), and this side too:
# the guard and the words about another package manager. The guard is policy-rc.d,
# Debian's switch for service starts: for the command's time a guard of ours, which
# refuses every start and carries the policy-rc.d that was there (its bytes and mode, or
# where its link pointed) and the links that started services at boot before the command
# began; when the command ends, the policy-rc.d it carries comes back, and what is enabled at
# boot that was not before is disabled. A guard left by an install killed outright is known
# by its second line: the next guard carries on what it carries, and the next put back
# disables what the killed install enabled too. (A text in quotes, handed to the root side
# in the environment: no apostrophe in it.)
# shellcheck disable=SC2016 # expanded where it runs
_install_code="_install_policy=$_install_policy
_install_mark='$_install_mark'
_install_links_mark='$_install_links_mark'"'

# Whether policy-rc.d is a guard of ours. A guard is put in place whole, readable by all
# (mode 0755): a policy-rc.d that this side cannot read is the one of the machine.
_install_is_guard() {
    [ -f "$_install_policy" ] && [ ! -L "$_install_policy" ] && [ -r "$_install_policy" ] &&
        [ "$(sed -n "2{p;q}" "$_install_policy")" = "$_install_mark" ]
}

# Prints the guard: it refuses every start; below that, the policy-rc.d that was there ("#
# none", "# link <target>", or "# mode <mode>" then its bytes in base64 with "# " before each
# line), then the boot links, "# " before each. A guard left behind already carries the
# policy-rc.d of the machine, and (but one written before guards carried them) the links
# from before the install that left it.
_install_guard_text() {
    printf "#!/bin/sh\n%s\nexit 101\n" "$_install_mark"
    if _install_is_guard; then
        _gt_kept=$(sed "1,3d" "$_install_policy") || return 1
        printf "%s\n" "$_gt_kept"
        case $_gt_kept in *"$_install_links_mark"*) return 0 ;; esac
    elif [ -L "$_install_policy" ]; then
        printf "# link %s\n" "$(readlink "$_install_policy")"
    elif [ -e "$_install_policy" ]; then
        _gt_bytes=$(base64 "$_install_policy") || return 1
        printf "# mode %s\n" "$(stat -c %a "$_install_policy")"
        printf "%s\n" "$_gt_bytes" | sed "s/^/# /"
    else
        echo "# none"
    fi
    echo "$_install_links_mark"
    _install_boot_links | sed "s/^/# /"
}

# Sets the guard: written whole beside policy-rc.d, then renamed over it, so that it is never
# seen half written or with another mode.
_install_guard_set() {
    _gs_new=$_install_policy.brix-guard
    if _install_guard_text >"$_gs_new" && chmod 755 "$_gs_new" && mv -fT "$_gs_new" "$_install_policy"; then
        return 0
    fi
    rm -f "$_gs_new"
    echo "The guard could not be put in $_install_policy: nothing is installed." >&2
    return 1
}

# Replaces a guard of ours by the policy-rc.d it carries (a policy-rc.d that is not ours, put
# there by someone else meanwhile, is left alone), then disables at boot what was enabled
# since the links it carries were noted.
_install_guard_back() {
    _install_is_guard || return 0
    _gb_kept=$(sed -n "4{p;q}" "$_install_policy")
    _gb_before=$(sed "1,/^$_install_links_mark\$/d; s/^# //" "$_install_policy")
    _gb_known=0
    ! grep -qxF "$_install_links_mark" "$_install_policy" || _gb_known=1
    _gb_new=$_install_policy.brix-guard
    case $_gb_kept in
        "# none") rm -f "$_install_policy" ;;
        "# link "*) ln -sfn "${_gb_kept#\# link }" "$_install_policy" ;;
        "# mode "*)
            sed "1,4d; /^$_install_links_mark\$/Q; s/^# //" "$_install_policy" | base64 -d >"$_gb_new" &&
                chmod "${_gb_kept#\# mode }" "$_gb_new" && mv -fT "$_gb_new" "$_install_policy" ;;
        *) false ;;
    esac || {
        rm -f "$_gb_new"
        echo "The guard in $_install_policy could not be replaced by the file it kept:" \
            "services do not start until it is removed by hand." >&2
    }
    [ "$_gb_known" -eq 1 ] || return 0
    _install_boot_links | while IFS= read -r _gb_link; do
        case "
$_gb_before
" in
            *"
$_gb_link
"*) ;;
            *) echo "$_gb_link" ;;
        esac
    done | _install_disable_links
}

# _install_guarded_run <fd of lock-frontend> <fd of lock> <command>...: the holder of the
# locks of dpkg once it holds them. It sets the guard, lets go of the inner lock (dpkg takes it itself,
# told that the front one is held for it), runs the command, and puts the guard back however
# the command ends: a stop is acted on once the command has ended (its status then 128 + the
# signal number).
_install_guarded_run() {
    _gr_stop=""
    trap "_gr_stop=129" HUP
    trap "_gr_stop=130" INT
    trap "_gr_stop=143" TERM
    _install_guard_set || exit 1
    eval "exec $2>&-"
    shift 2
    _gr_status=0
    DPKG_FRONTEND_LOCKED=1 "$@" || _gr_status=$?
    _install_guard_back
    exit "${_gr_stop:-$_gr_status}"
}

# The links that start a server or a scheduler at boot, systemd and the init scripts alike:
# those of the targets a machine reaches once it is up (servers, timers, sockets) and of
# the multi-user runlevels of the init scripts. Boot set-up (sysinit.target, rcS.d of the
# init scripts: the kernel settings of procps, the socket folders of x11-common) is not
# among them.
_install_boot_links() {
    find /etc/systemd/system -mindepth 2 -maxdepth 2 \( -path "*/multi-user.target.wants/*" \
        -o -path "*/graphical.target.wants/*" -o -path "*/default.target.wants/*" \
        -o -path "*/timers.target.wants/*" -o -path "*/sockets.target.wants/*" \) 2>/dev/null
    find /etc/rc[2-5].d -maxdepth 1 -name "S[0-9][0-9]*" 2>/dev/null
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
                update-rc.d "${_il_link##*/S[0-9][0-9]}" disable >/dev/null 2>&1 || rm -f "$_il_link" ;;
            *)
                if command -v systemctl >/dev/null; then
                    systemctl --root=/ --quiet disable "${_il_link##*/}" 2>/dev/null || true
                fi
                rm -f "$_il_link" ;;
        esac
    done
}

# The command line of process <pid>, shortened.
_install_command_of() {
    tr "\0\n" "  " <"/proc/$1/cmdline" 2>/dev/null | cut -c1-120 | sed "s/ *\$//"
}

# <seconds> in words.
_install_wait_said() {
    if [ "$1" -lt 120 ]; then echo "$1 seconds"; else echo "$(($1 / 60)) minutes"; fi
}

# _install_say_busy <file> <pid> <seconds>: says, once, that another package manager holds
# the lock <file> and that the install waits for it.
_install_say_busy() {
    echo "Another package manager is at work: pid $2 ($(_install_command_of "$2")) holds $1." \
        "The install waits for it to end, up to $(_install_wait_said "$3") (Ctrl+C ends the wait)."
}

_install_say_busy_timeout() {
    echo "The install waited $(_install_wait_said "$3") for $1, held by pid $2" \
        "($(_install_command_of "$2")), and stops: run the command again once that package" \
        "manager has ended." >&2
}
'
eval "$_install_code"

# _lock_pids <path> [FLOCK|POSIX]: the pids that /proc/locks (which any account may read)
# says took a lock of that kind (flock, the default, or fcntl) on <path> (a file or a
# folder), which it names by device and inode; running or not. A process waiting for a lock
# is not among them. The device is the file system's, which is the file's own except on a
# file system of subvolumes (btrfs gives each its own): there the mount table's is taken too.
_lock_pids() {
    [ -e "$1" ] || return 0
    _lp_dev=$((0x$(stat -c %D "$1")))
    _lp_inode=$(stat -c %i "$1")
    _lp_id=$(printf '%02x:%02x:%s' $(((_lp_dev >> 8) & 0xfff)) \
        $(((_lp_dev & 0xff) | ((_lp_dev >> 12) & 0xfff00))) "$_lp_inode")
    # Where the mount table does not hold it (a chroot's root is no mount of its own), the
    # file's device stands alone.
    _lp_mount=$(findmnt -n -o MAJ:MIN -T "$1" 2>/dev/null | head -n 1 | tr -d " \t") || true
    _lp_also=$_lp_id
    case $_lp_mount in
        [0-9]*:[0-9]*) _lp_also=$(printf '%02x:%02x:%s' "${_lp_mount%%:*}" "${_lp_mount##*:}" "$_lp_inode") ;;
    esac
    awk -v id="$_lp_id" -v also="$_lp_also" -v kind="${2:-FLOCK}" \
        '$2 == kind && ($6 == id || $6 == also) { print $5 }' /proc/locks 2>/dev/null
}

# _install_busy <file>...: "<file> <pid>" for the first of the files that a running process
# holds an fcntl lock on (as apt and dpkg lock theirs), or nothing.
_install_busy() {
    for _ib_file in "$@"; do
        for _ib_pid in $(_lock_pids "$_ib_file" POSIX); do
            [ -d "/proc/$_ib_pid" ] || continue
            echo "$_ib_file $_ib_pid"
            return 0
        done
    done
}

# _install_wait_free <file>...: waits until no other package manager holds a lock on the
# files, up to $_install_wait seconds, saying once which one holds one. A second at a time:
# a shell acts on a signal only once the command in its foreground has ended, so a stop
# during the wait ends the caller within a second. Status 75, said, when time is up.
_install_wait_free() {
    _wf_busy=$(_install_busy "$@")
    [ -n "$_wf_busy" ] || return 0
    # shellcheck disable=SC2086 # the file and the pid
    _install_say_busy $_wf_busy "$_install_wait"
    _wf_end=$(($(date +%s) + _install_wait))
    while _wf_busy=$(_install_busy "$@") && [ -n "$_wf_busy" ]; do
        if [ "$(date +%s)" -ge "$_wf_end" ]; then
            # shellcheck disable=SC2086 # the file and the pid
            _install_say_busy_timeout $_wf_busy "$_install_wait"
            return 75
        fi
        sleep 1
    done
}

# The lock of the installs: a file only root may open (mode 0600, in /run, where only root
# makes files), so that no other account can take it and keep the installs waiting.
_install_lock_file=/run/brix-install.lock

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
# stopped install may yet put back a guard that apt left, through sudo, under the lock.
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

# lock_takers <path>: the processes that took an flock lock on <path> (_lock_pids) and still
# run, one a line: "pid <pid> (<command>)". A lock that flock(1) took on a shell's descriptor
# names flock, gone at once, though the shell still holds it: that one is not among them.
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

_install_say_waiting() {
    _sw_holder=$(_install_lock_holder "$1")
    echo "Another install is under way: waiting for it to end, up to $(_install_wait_said "$_install_wait")" \
        "(the lock of the installs, $_install_lock_file, is held by ${_sw_holder:-a process that does not say which})."
}

_install_say_timeout() {
    _st_holder=$(_install_lock_holder "$1")
    _st_pid=${_st_holder#pid }
    _st_pid=${_st_pid%% *}
    echo "The install waited $(_install_wait_said "$_install_wait") for the lock of the installs" \
        "($_install_lock_file), held by ${_st_holder:-a process that does not say which}, and stops." \
        "When that is no install still at work, end it (kill ${_st_pid:-<pid>}, as root); then run the" \
        "command again." >&2
}

# A guard left by an install killed outright (none of ours holds the lock of the installs) is
# put back, and what that install enabled at boot disabled, under dpkg's lock as an install
# is guarded: as root, or through sudo where it asks no password. Where it would ask one,
# and no install follows (<missing> empty: one that runs puts the guard back itself), the
# user is told how. Status 75 (said) when dpkg's lock was not had in time, 128 + the
# signal's number when stopped meanwhile.
_install_stale_guard_back() (
    _ig_sudo=""
    _install_is_guard || exit 0
    if [ "$(id -u)" -ne 0 ]; then
        # Without a terminal: under Debian's `Defaults use_pty` sudo writes to its terminal
        # even when it only answers whether it would ask.
        if ! sudo -n true </dev/null >/dev/null 2>&1; then
            [ -n "$1" ] || [ -n "$(_lock_pids "$_install_lock_file")" ] || _install_say_guard_left
            exit 0
        fi
        _ig_sudo="sudo -n"
    fi
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    _install_lock try || exit 0
    echo "A guard an install left in $_install_policy is replaced by the file it kept."
    # shellcheck disable=SC2086 # the two locks
    _install_wait_free $_install_dpkg_locks || exit
    _install_under_dpkg_lock "$_install_wait" true 9<&-
)

# Says that a guard is left, and the command that puts back what it replaced.
_install_say_guard_left() {
    _gl_kept=$(sed -n '4{p;q}' "$_install_policy")
    _gl_file=$_install_policy
    # Its lines from the fifth up to the boot links (if it carries them), in a command that a
    # shell's expansions leave as it is.
    _gl_bytes="sed '1,4d; /^$_install_links_mark/Q; s/^# //' $_gl_file | base64 -d"
    case $_gl_kept in
        "# none") _gl_do="sudo rm $_gl_file" ;;
        "# link "*)
            _gl_target=$(printf '%s' "${_gl_kept#\# link }" | sed "s/'/'\\\\''/g")
            _gl_do="sudo ln -sfn '$_gl_target' $_gl_file" ;;
        "# mode "*)
            _gl_do="sudo sh -c \"$_gl_bytes >$_gl_file.kept"
            _gl_do="$_gl_do && chmod ${_gl_kept#\# mode } $_gl_file.kept && mv $_gl_file.kept $_gl_file\"" ;;
        *) _gl_do="sudo rm $_gl_file (what it replaced is not known)" ;;
    esac
    echo "A guard that an install killed outright left in $_gl_file keeps every service on this" \
        "machine from starting. sudo asks for a password, so it is not put back here: run" \
        "\`sudo -v\` and this command again, or put back what the guard replaced with:" >&2
    echo "    $_gl_do" >&2
}
