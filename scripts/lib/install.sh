# shellcheck shell=sh
# Sourced by every script that installs what it uses (sh and bash alike).
# The packages are tools and plain libraries, and none of them brings a service: the install
# leaves the machine's service policy as it is (no policy-rc.d of its own, nothing disabled),
# and apt removes nothing (a package that a new one conflicts with is said, with it, before
# anything is installed, and nothing is). Another package manager at work (the system's own
# updates, an install in another terminal) is waited for, and nothing it does is taken for
# ours. The install runs in a child of the caller's shell (_install_run): a stop of the
# command (Ctrl+C, or HUP, INT or TERM to its pid) ends it as Ctrl+C does, and an install whose
# command was killed outright begins nothing more.
# shellcheck disable=SC2030,SC2031 # the install keeps its state in the subshell it runs in
# shellcheck disable=SC2154 # _install_guard_said: set by the root side's code, eval'd below

# need_packages <package>...: installs the Debian packages named that are not installed yet,
# without their recommendations; `sudo` is used when not root. Nothing is done when all are
# there. An install that fails, or is stopped (Ctrl+C, TERM, HUP), stops the caller: its
# status is returned (128 + the signal's number for a stop) and said in a line.
# It first puts the machine's own policy-rc.d back where an earlier version of these scripts
# left its guard in its place (_install_guard_left_back); a wait for dpkg's lock there that
# ends without it, or a stop, stops the caller as an install does.
need_packages() {
    _install_run step _install_need "$@"
}

# refresh_package_lists: refreshes apt's package lists as an install does before it installs
# (root's, through sudo when not root), and returns its status as need_packages does.
refresh_package_lists() {
    _install_run step _install_refresh
}

# install_locked <command>...: runs a command that installs or configures packages through
# dpkg (as root, through sudo when not) while this install holds the lock of the installs and
# dpkg's lock, and returns its status, as need_packages does.
install_locked() {
    _install_run step _install_locked_step "$@"
}

# install_command <command>...: runs a command that installs (scripts/install-deps.sh, the
# news server's fetch) so that HUP, INT or TERM to this shell reaches it as they reach
# need_packages' install, and returns its status.
install_command() {
    _install_run command "$@"
}

# _install_run step|command <function or command>...: BRIX_INSTALL_WAIT is checked first (a
# wrong value is said, status 2, nothing done). A step (a function of the install) runs in a
# subshell of its own (_install_work), a command as it is.
# In bash they run as a child this shell waits for: HUP, INT or TERM to this shell is passed on
# to it, this shell waits for it to end, and returns its status (after a stop, 128 + the
# signal's number); then the caller's own traps of those signals are back. (Ctrl+C gives the
# child the signal itself as well.) dash starts a subshell in the background with INT ignored
# for good, so there the child runs in the foreground: a stop of the caller's pid ends the
# caller at once, and the install, left without its command, stops as a stop ends it
# (_install_child, _install_orphaned).
_install_run() {
    _install_wait_valid || return 2
    _ir_kind=$1
    shift
    if [ -z "${BASH_VERSION:-}" ]; then
        if [ "$_ir_kind" = step ]; then (_install_work "$@"); else "$@"; fi
        return
    fi
    # shellcheck disable=SC3045 # bash only
    _ir_traps=$(trap -p HUP INT TERM)
    # Caught from before the child starts, so that no stop finds this shell at its default (it
    # would end here and leave the install running without its command, saying nothing): one
    # that comes before the child is known is passed on once it is. The child may have ended
    # already (Ctrl+C reached it too): a kill that fails must not end a caller under `set -e`,
    # whose errexit holds in a trap as anywhere.
    _ir_pid="" _ir_stop=""
    trap '_ir_stop=${_ir_stop:-HUP}; [ -z "$_ir_pid" ] || kill -s HUP "$_ir_pid" 2>/dev/null || :' HUP
    trap '_ir_stop=${_ir_stop:-INT}; [ -z "$_ir_pid" ] || kill -s INT "$_ir_pid" 2>/dev/null || :' INT
    trap '_ir_stop=${_ir_stop:-TERM}; [ -z "$_ir_pid" ] || kill -s TERM "$_ir_pid" 2>/dev/null || :' TERM
    if [ "$_ir_kind" = step ]; then
        (_install_work "$@") &
    else
        # A command started in the background without job control ignores INT.
        env --default-signal=INT,QUIT "$@" &
    fi
    _ir_pid=$!
    [ -z "$_ir_stop" ] || kill -s "$_ir_stop" "$_ir_pid" 2>/dev/null || :
    _ir_status=0
    wait "$_ir_pid" || _ir_status=$?
    # A signal ends the wait at once, with 128 + its number, the status returned; it is passed
    # on, and the child's own end is then waited for a tenth of a second at a time. (Waited for
    # again, a child that ended meanwhile answers -1 in bash 5.2, or the wait goes on for
    # another child of this shell.)
    if [ -n "$_ir_stop" ]; then
        while _install_running "$_ir_pid"; do sleep 0.1; done
    fi
    trap - HUP INT TERM
    eval "$_ir_traps"
    return "$_ir_status"
}

# The wait for a lock another holds, in seconds (an hour unless BRIX_INSTALL_WAIT says
# otherwise): a whole number from 1 to 2147483647 (apt's own limit), leading zeros ignored.
# Anything else is said, naming the variable, and fails.
_install_wait=3600
_install_wait_valid() {
    _wv=${BRIX_INSTALL_WAIT:-3600}
    case $_wv in
        *[!0-9]*) _wv="" ;;
        *) _wv=${_wv#"${_wv%%[!0]*}"} ;;
    esac
    if [ -n "$_wv" ] && [ "${#_wv}" -le 10 ] && [ "$_wv" -le 2147483647 ]; then
        _install_wait=$_wv
        return 0
    fi
    echo "BRIX_INSTALL_WAIT is \"$BRIX_INSTALL_WAIT\": it takes a whole number of seconds from 1 to" \
        "2147483647, how long an install waits for another (an hour when it is not set). Nothing" \
        "was installed." >&2
    return 1
}

# _install_work <function> [<argument>...]: the install, in a subshell of its own. HUP, INT or
# TERM end it (_install_stopped); a failure is said here, once.
_install_work() {
    set +eu
    # shellcheck disable=SC3040 # bash only
    [ -z "${BASH_VERSION:-}" ] || set +o pipefail
    _install_work_traps
    ! _install_orphaned || exit 137
    _ig_sudo=""
    [ "$(id -u)" -eq 0 ] || _ig_sudo=sudo
    _install_held="" _install_apt_pending="" _install_dpkg_before="" _install_lock_sudo=""
    _install_stopping=""
    _iw_status=0
    "$@" || _iw_status=$?
    # A wait for a lock that ran out (75) was said where it ended; 137: the command that began
    # the install has ended, and no one is left to tell.
    case $_iw_status in
        0 | 75 | 137) ;;
        *) echo "The install failed (status $_iw_status): nothing after it runs." >&2 ;;
    esac
    exit "$_iw_status"
}

_install_work_traps() {
    trap '_install_stopped 129' HUP
    trap '_install_stopped 130' INT
    trap '_install_stopped 143' TERM
}

# _install_stopped <status>: ends the install, stopped, saying so once (137, the command gone:
# silently). Ctrl+C reaches the install twice, from the terminal and passed on by the command
# that runs it: from the first stop on, the others are ignored, so that none says it again
# or cuts the saying short.
_install_stopped() {
    trap '' HUP INT TERM
    [ -z "$_install_stopping" ] || return 0
    _install_stopping=1
    [ "$1" -eq 137 ] || _install_say_stop "$1"
    # The sudo that holds the installs' lock for a user, or asks for the password to: the
    # terminal's Ctrl+C reaches it, a signal to the command's pid does not.
    [ -z "${_install_lock_sudo:-}" ] || _install_interrupt "$_install_lock_sudo"
    exit "$1"
}

# _install_say_stop <status>: says that the install ended the command, and, when apt was at
# work, what it had done. On INT apt lets dpkg finish what it is doing, then ends: before
# dpkg has begun nothing is installed; after, the packages dpkg had not finished are named.
_install_say_stop() {
    case $1 in
        129) _ss_how="SIGHUP" ;;
        130) _ss_how="Ctrl+C, SIGINT" ;;
        *) _ss_how="SIGTERM" ;;
    esac
    if [ -z "$_install_apt_pending" ]; then
        echo "The install was stopped ($_ss_how): nothing after it runs."
    elif [ "$(_install_dpkg_mark)" = "$_install_dpkg_before" ]; then
        echo "The install was stopped ($_ss_how) before dpkg began: apt installed nothing, and the" \
            "next run installs the packages. Nothing after the install runs."
    else
        # shellcheck disable=SC2086 # one word a package
        _ss_left=$(_install_missing $_install_apt_pending)
        if [ -z "$_ss_left" ]; then
            echo "The install was stopped ($_ss_how) once every package was in: nothing after it runs."
        else
            echo "The install was stopped ($_ss_how): apt let dpkg finish what it was doing then and" \
                "began nothing more. Not installed yet:$_ss_left; the next run installs them. Nothing" \
                "after the install runs."
        fi
    fi >&2
}

# What dpkg has written: its database's identity (a new file each time dpkg writes it whole)
# and its journal. The same before and after apt: dpkg never began.
_install_dpkg_mark() {
    stat -c '%i %y %s' /var/lib/dpkg/status 2>/dev/null
    ls -A /var/lib/dpkg/updates 2>/dev/null
}

# _install_child <command>...: runs a step that can take long (apt, the holder of dpkg's lock)
# as a child, with INT as a command in the foreground has it (a child started in the
# background without job control ignores it), and waits for it a tenth of a second at a time.
# HUP, INT or TERM to this shell meanwhile is passed on to it as INT, what Ctrl+C gives it (apt
# lets dpkg finish what it is doing and ends; a wait ends at once), and so is the end of the
# command that began the install (_install_orphaned). Once the child has ended, such a stop
# ends the install; otherwise its status is returned. Nothing is begun once that command has
# ended.
_install_child() {
    ! _install_orphaned || exit 137
    # Caught before the child starts: a stop in between is passed on once it runs.
    _ic_pid="" _ic_stop=""
    trap '_ic_stop=${_ic_stop:-129}; [ -z "$_ic_pid" ] || _install_interrupt "$_ic_pid"' HUP
    trap '_ic_stop=${_ic_stop:-130}; [ -z "$_ic_pid" ] || _install_interrupt "$_ic_pid"' INT
    trap '_ic_stop=${_ic_stop:-143}; [ -z "$_ic_pid" ] || _install_interrupt "$_ic_pid"' TERM
    env --default-signal=INT,QUIT "$@" &
    _ic_pid=$!
    [ -z "$_ic_stop" ] || _install_interrupt "$_ic_pid"
    while _install_running "$_ic_pid"; do
        sleep 0.1
        [ -n "$_ic_stop" ] || ! _install_orphaned || { _ic_stop=137; _install_interrupt "$_ic_pid"; }
    done
    _ic_status=0
    wait "$_ic_pid" || _ic_status=$?
    _install_work_traps
    [ -z "$_ic_stop" ] || _install_stopped "$_ic_stop"
    return "$_ic_status"
}

# Whether process <pid> runs (a zombie has ended).
_install_running() {
    { read -r _ir_stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    _ir_stat=${_ir_stat##*) }
    [ "${_ir_stat%% *}" != Z ]
}

# INT to process <pid>, sent from a process group of its own: sudo passes on no signal sent
# from the process group it was started in.
_install_interrupt() {
    # shellcheck disable=SC2016 # expanded by that shell
    setsid sh -c 'kill -s INT "$1"' sh "$1" 2>/dev/null || true
}

# The packages named that are not installed (a list with a blank before each), asked of dpkg in
# one call. One held at its version (apt-mark hold: "hold ok installed") is installed.
_install_missing() {
    [ $# -gt 0 ] || return 0
    # shellcheck disable=SC2016 # dpkg-query's fields
    _im_have=" $(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null |
        sed -n 's/ [a-z]* ok installed$//p' | tr '\n' ' ')"
    for _im_p in "$@"; do
        case $_im_have in *" $_im_p "*) ;; *) printf ' %s' "$_im_p" ;; esac
    done
}

# need_packages' install.
_install_need() {
    _in_missing=$(_install_missing "$@")
    _install_guard_left_back "$_in_missing" || return
    [ -n "$_in_missing" ] || return 0
    echo "Installing:$_in_missing"
    _install_packages "$@"
}

# _install_packages <package>...: the install itself, under the lock of the installs (see
# _install_locked_step), so that two commands started together do not meet in apt: the
# package lists are refreshed (_install_refresh), what dpkg left unfinished is finished, then
# what is still missing is installed, unless apt would remove a package for it. Each step
# first waits for another package manager that holds the lock it needs. Fails when apt fails,
# and when it ends well without having installed them all. apt reads nothing from the
# terminal (sudo then gives it none of its own).
_install_packages() {
    _install_lock || return
    # Where sudo asked a password before this install had it, a guard an earlier version left
    # is put back now.
    _install_guard_left_back held || return
    # What an install this one waited for put in is not asked for again.
    _ip_missing=$(_install_missing "$@")
    [ -n "$_ip_missing" ] || return 0
    _install_refresh || return
    # A running install fills dpkg's journal and package states as one cut short does: they
    # are read only while no package manager holds dpkg's lock.
    # shellcheck disable=SC2086 # the two locks
    _install_wait_free $_install_dpkg_locks || return
    _ip_fix=""
    if _install_left_unfinished; then
        # What dpkg cannot finish (a package whose unpacking was cut, or one whose set-up
        # fails) is left to apt, which completes the first and stops on the second.
        _install_say_unfinished
        # Its failure is apt's to finish; a wait for dpkg's lock that ran out was said, and stops.
        _ip_status=0
        _install_locked_step dpkg --force-confdef --force-confold --configure -a </dev/null || _ip_status=$?
        [ "$_ip_status" -ne 75 ] || return 75
        _ip_fix=--fix-broken
    fi
    # shellcheck disable=SC2086 # one word a package
    _install_no_removal $_ip_fix $_ip_missing || return
    _install_dpkg_before=$(_install_dpkg_mark)
    _install_apt_pending=$_ip_missing
    _ip_status=0
    # shellcheck disable=SC2086 # one word a package
    _install_apt $_ip_fix $_ip_missing || _ip_status=$?
    _install_apt_pending=""
    [ "$_ip_status" -eq 0 ] || return "$_ip_status"
    _ip_left=$(_install_missing "$@")
    if [ -n "$_ip_left" ]; then
        echo "apt ended without installing:$_ip_left" >&2
        return 1
    fi
}

# The package lists' refresh, under the lock of the installs; in a run that names a stamp
# file in BRIX_APT_STAMP (.ci/run's many scripts each installing its own), only the first time.
_install_refresh() {
    _install_lock || return
    [ -z "${BRIX_APT_STAMP:-}" ] || [ ! -e "$BRIX_APT_STAMP" ] || return 0
    # apt's refresh fails at once where another holds the lists' lock.
    _install_wait_free "$_install_lists_lock" || return
    # shellcheck disable=SC2086 # the words of sudo
    _install_child $_ig_sudo apt-get update </dev/null 9<&- || return
    [ -z "${BRIX_APT_STAMP:-}" ] || : >"$BRIX_APT_STAMP"
}

# _install_no_removal [--fix-broken] <package>...: fails, saying so and naming them, where apt
# would remove packages to install these (one conflicts with a package asked for, or with what
# that brings): the install removes nothing (--no-remove), so it installs nothing then. apt
# is asked in a simulation, which any account may run and which changes nothing.
_install_no_removal() {
    _nr_removed=$(LC_ALL=C apt-get -s install --no-install-recommends "$@" </dev/null 2>/dev/null 9<&- |
        sed -n "s/^Remv \([^ ]*\).*/\1/p" | tr "\n" " ")
    [ -n "$_nr_removed" ] || return 0
    _nr_asked=$(printf " %s" "$@" | sed "s/ --fix-broken//")
    echo "To install$_nr_asked, apt would remove ${_nr_removed% } (a package that one of them, or what it" \
        "brings, conflicts with). The install removes nothing, so nothing is installed: remove" \
        "${_nr_removed% } yourself if it is not needed, then run the command again." >&2
    return 1
}

# _install_apt [--fix-broken] <package>...: apt-get install, which removes nothing. apt waits
# for dpkg's lock itself as long as the installs wait for one another, for one that took it
# after the wait before. A configuration file changed on this machine is kept, and no
# question is asked about it.
_install_apt() {
    # shellcheck disable=SC2086 # the words of sudo
    _install_child $_ig_sudo env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends --no-remove -o DPkg::Lock::Timeout="$_install_wait" \
        -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "$@" </dev/null 9<&-
}

# Whether dpkg left work unfinished, which `dpkg --configure -a` finishes (apt refuses every
# install until it has run): its journal holds updates not yet taken in (dpkg was stopped in
# the middle of its work), or a package is half installed, unpacked, half configured, or
# awaits or has triggers pending (the second letter of dpkg's status abbreviation: H, U, F, W,
# t). What else `dpkg --audit` lists (a package without its md5sums file, say) that command
# never changes: it is nothing to finish.
_install_left_unfinished() {
    [ -n "$(ls -A /var/lib/dpkg/updates 2>/dev/null)" ] && return 0
    # shellcheck disable=SC2016 # dpkg-query's field
    dpkg-query -W -f='${db:Status-Abbrev}\n' 2>/dev/null | cut -c2 | grep -q '[HUFWt]'
}

# Says what dpkg left unfinished, as it is: dpkg stopped in the middle of its work (its
# journal), and the packages it has not finished, each with its state (as a package that
# `dpkg -i` unpacked without what it depends on is left), the first eight by name.
_install_say_unfinished() {
    if [ -n "$(ls -A /var/lib/dpkg/updates 2>/dev/null)" ]; then
        echo "dpkg was stopped in the middle of its work (its journal holds changes not yet taken in)."
    fi
    # shellcheck disable=SC2016 # dpkg-query's fields
    _su_list=$(dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${db:Status-Status}\n' 2>/dev/null |
        awk 'substr($1, 2, 1) ~ /[HUFWt]/ { n++; if (n <= 8) printf " %s (%s)", $2, $3 }
            END { if (n > 8) printf " and %d more", n - 8 }')
    [ -z "$_su_list" ] || echo "Packages dpkg has not finished setting up:$_su_list."
    echo "What dpkg left is finished first (dpkg --configure -a), then apt completes what that leaves."
}

# install_locked's step. Everything of ours that touches apt or dpkg (the package lists'
# refresh, finishing what dpkg left, the installs) runs under one lock (_install_lock), let go
# when its holder ends however it ends: a second command waits for the first. Another package
# manager is waited for (_install_wait_free), then dpkg's lock is taken as apt takes it
# (_install_holder), and the command runs with it as dpkg runs under apt
# (DPKG_FRONTEND_LOCKED).
_install_locked_step() {
    _install_lock || return
    # shellcheck disable=SC2086 # the two locks
    _install_wait_free $_install_dpkg_locks || return
    _install_under_dpkg_lock "$_install_wait" "$@" 9<&-
}

# _install_under_dpkg_lock <seconds> <command>...: the root side of _install_locked_step.
_install_under_dpkg_lock() {
    # shellcheck disable=SC2086 # the words of sudo
    _install_child $_ig_sudo env BRIX_INSTALL_CODE="$_install_code" perl -e "$_install_holder" "$@"
}

# The holder of dpkg's lock, in Perl (perl-base is on every Debian system): <seconds>
# <command>... takes dpkg's two locks as apt and dpkg take them (fcntl write locks on
# lock-frontend, then lock), waiting for them up to <seconds>, a fifth of a second at a time
# (saying once who holds them; when time is up it says so too, and ends with 75). Then it
# becomes a shell that keeps them (_install_locked_run): the lock of a process stays with it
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
exec "sh", "-c", "$ENV{BRIX_INSTALL_CODE}\n" . q{_install_locked_run "$@"}, "sh", (map { fileno $_ } @held), @command;
'

# The locks of dpkg (its front end, which apt holds through an install, and its own), and
# the one of apt's package lists.
_install_dpkg_locks="/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock"
_install_lists_lock=/var/lib/apt/lists/lock

# What the root side runs (the holder of dpkg's lock, the root side of the lock of the
# installs), and this side too: the end of the command that began the install, the words
# about another package manager, and what puts back a guard an earlier version left.
# (A text in quotes, handed to the root side in the environment: no apostrophe in it.)
# shellcheck disable=SC2016 # expanded where it runs
_install_code='
# _install_locked_run <fd of lock-frontend> <fd of lock> <command>...: the holder of the
# locks of dpkg once it holds them. It lets go of the inner lock (dpkg takes it itself, told
# that the front one is held for it) and runs the command, which a stop lets end as apt lets
# dpkg end: it is acted on once the command has ended (its status then 128 + the signal
# number).
_install_locked_run() {
    _lr_stop=""
    trap "_lr_stop=129" HUP
    trap "_lr_stop=130" INT
    trap "_lr_stop=143" TERM
    eval "exec $2>&-"
    shift 2
    _lr_status=0
    DPKG_FRONTEND_LOCKED=1 "$@" || _lr_status=$?
    exit "${_lr_stop:-$_lr_status}"
}

# An earlier version of these scripts kept service starts from its installs with a guard in
# place of policy-rc.d, the switch of Debian for them: a file whose second line is the mark below.
# It kept the policy-rc.d of the machine beside it (policy-rc.d.brix-kept: a hard link to the
# file, or to the link) or, before that, in itself (its fourth line "# none", "# link
# <target>", or "# mode <mode>" and then the bytes in base64, a line each after "# ", up to the
# boot links it noted); what it noted of packages and boot links is in the guard. A guard
# stopped while being written or taken over left policy-rc.d.brix-guard or
# policy-rc.d.brix-kept.new beside it.
_install_policy=/usr/sbin/policy-rc.d
_install_kept=/usr/sbin/policy-rc.d.brix-kept
_install_mark="# brixantello-install-guard: kept while packages install (scripts/lib/install.sh)"
_install_guard_said="An earlier version of these scripts, stopped during an install, left its guard in $_install_policy"

# Whether policy-rc.d is such a guard. A guard was put in place whole, readable by all (mode
# 0755): a policy-rc.d that this side cannot read is the one of the machine.
_install_is_guard() {
    [ -f "$_install_policy" ] && [ ! -L "$_install_policy" ] && [ -r "$_install_policy" ] &&
        [ "$(sed -n "2{p;q}" "$_install_policy")" = "$_install_mark" ]
}

# Whether anything of such a guard is left.
_install_guard_left() {
    _install_is_guard || [ -e "$_install_kept" ] || [ -L "$_install_kept" ] ||
        [ -e "$_install_policy.brix-guard" ] || [ -e "$_install_kept.new" ] || [ -L "$_install_kept.new" ]
}

# Puts the policy-rc.d of the machine back in the place of the guard, as it was (its bytes,
# mode and owner, or the link), in one rename; where there was none, the guard goes. What the
# guard noted is not acted on: nothing is disabled. Where the guard was removed by someone
# since, the copy it kept is the one of the machine, and goes back; where another policy-rc.d
# stands there now, the copy is left beside it, said. Says what it did, in a line.
_install_guard_remove() {
    trap "" HUP INT TERM
    rm -f "$_install_policy.brix-guard" "$_install_kept.new"
    if _install_is_guard; then
        _gr_done="the policy-rc.d of the machine is back in its place, as it was"
        if [ -e "$_install_kept" ] || [ -L "$_install_kept" ]; then
            mv -fT "$_install_kept" "$_install_policy" || return
        elif grep -q "^# install: " "$_install_policy" || [ "$(sed -n "4{p;q}" "$_install_policy")" = "# none" ]; then
            rm -f "$_install_policy" || return
            _gr_done="the machine had none, and the guard is removed"
        elif ! _install_guard_restore "$(sed -n "4{p;q}" "$_install_policy")"; then
            rm -f "$_install_kept.new"
            echo "$_install_guard_said; what it kept of the policy-rc.d of the machine could not be" \
                "put back, so it stays." >&2
            return 1
        fi
        echo "$_install_guard_said: $_gr_done; no service is disabled."
    elif [ -e "$_install_kept" ] || [ -L "$_install_kept" ]; then
        if [ ! -e "$_install_policy" ] && [ ! -L "$_install_policy" ]; then
            mv -fT "$_install_kept" "$_install_policy" || return
            echo "$_install_kept, the policy-rc.d of the machine that an earlier version of these" \
                "scripts kept while its guard stood in its place, is back in its place (the guard was" \
                "removed since)."
        elif [ "$(stat -c %d:%i "$_install_kept")" = "$(stat -c %d:%i "$_install_policy")" ]; then
            # A second name of the one in place, made by a guard whose setting was cut short.
            rm -f "$_install_kept"
        else
            echo "$_install_kept is the policy-rc.d this machine had before an earlier version of" \
                "these scripts put its guard in its place; another one stands there now, so it is" \
                "left as it is: remove it, or put it back yourself."
        fi
    fi
}

# _install_guard_restore <fourth line of a guard>: the policy-rc.d that a guard of the first
# kind kept in itself, made beside it and renamed over it.
_install_guard_restore() {
    case $1 in
        "# link "*) ln -s "${1#\# link }" "$_install_kept.new" ;;
        "# mode "*)
            sed "1,4d; /^# boot links before the install:\$/Q; s/^# //" "$_install_policy" |
                base64 -d >"$_install_kept.new" && chmod "${1#\# mode }" "$_install_kept.new" ;;
        *) false ;;
    esac && mv -fT "$_install_kept.new" "$_install_policy"
}

# Whether the command that began the install (BRIX_INSTALL_OWNER, its pid) has ended: the
# parents of this shell, followed up, no longer reach it (killed outright, it leaves its
# children to another parent). Nothing is known without one.
_install_orphaned() {
    case ${BRIX_INSTALL_OWNER:-} in "" | *[!0-9]*) return 1 ;; esac
    _io_pid=$$
    while [ "$_io_pid" -gt 1 ]; do
        [ "$_io_pid" -ne "$BRIX_INSTALL_OWNER" ] || return 1
        { read -r _io_stat <"/proc/$_io_pid/stat"; } 2>/dev/null || return 0
        _io_stat=${_io_stat##*) }
        _io_pid=${_io_stat#* }
        _io_pid=${_io_pid%% *}
    done
    return 0
}

# The command line of process <pid>, shortened.
_install_command_of() {
    tr "\0\n" "  " <"/proc/$1/cmdline" 2>/dev/null | cut -c1-120 | sed "s/ *\$//"
}

# <seconds> in words.
_install_wait_said() {
    if [ "$1" -lt 120 ] || [ $(($1 % 60)) -ne 0 ]; then echo "$1 seconds"; else echo "$(($1 / 60)) minutes"; fi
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

# The command whose end ends the install: the first shell of ours that sourced this file, or
# what a command started by another names (BRIX_INSTALL_OWNER, inherited), when it is indeed
# among this shell's parents.
case ${BRIX_INSTALL_OWNER:-} in
    "" | *[!0-9]*) BRIX_INSTALL_OWNER=$$ ;;
    *) ! _install_orphaned || BRIX_INSTALL_OWNER=$$ ;;
esac
export BRIX_INSTALL_OWNER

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
# during the wait ends the caller within a second. Status 75, said, when time is up; 137
# when the command that began the install has ended.
_install_wait_free() {
    _wf_busy=$(_install_unstopped _install_busy "$@")
    [ -n "$_wf_busy" ] || return 0
    # shellcheck disable=SC2086 # the file and the pid
    _install_say_busy $_wf_busy "$_install_wait"
    _wf_end=$(($(_install_unstopped date +%s) + _install_wait))
    while _wf_busy=$(_install_unstopped _install_busy "$@") && [ -n "$_wf_busy" ]; do
        ! _install_orphaned || return 137
        if [ "$(_install_unstopped date +%s)" -ge "$_wf_end" ]; then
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
# up to $_install_wait seconds; with "try", fails at once instead. Held already once taken:
# the install runs in one subshell, which holds it to its end. Fails, saying what to do, when
# the wait ends with the lock still held (75); 137 when the command that began the install
# has ended meanwhile. As root the lock file is opened here; otherwise a shell through
# $_ig_sudo (the root side) opens it and holds the lock until fd 9 here, the only writer of its
# input, is closed: when the install ends, however it ends. The holder writes its pid and
# command in the file.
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
# over; then holds the lock until its input ends. No signal ends it: it ends with its input,
# when the install that started it ends, and a wait ends once the command that began the
# install has ended (_install_orphaned: its parents are followed through sudo).
# shellcheck disable=SC2016 # expanded by the root side
_install_lock_root='trap "" HUP INT TERM
eval "$BRIX_INSTALL_CODE"
umask 077
command exec 9>>"$1" && chmod 600 "$1" || exit 1
if ! flock -n 9; then
    echo "busy $(head -n 1 "$1")"
    [ "$2" != try ] || exit 1
    # A second at a time, so that the wait ends with its caller: once the caller is gone,
    # the input of this side is at its end, and no one is left to wait for.
    end=$(($(date +%s) + $3))
    until flock -w 1 9; do
        timeout 0.1 cat >/dev/null && exit 1
        ! _install_orphaned || exit 1
        [ "$(date +%s)" -lt "$end" ] || { echo "timeout $(head -n 1 "$1")"; exit 1; }
    done
fi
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
    $_ig_sudo env BRIX_INSTALL_CODE="$_install_code" BRIX_INSTALL_OWNER="$BRIX_INSTALL_OWNER" \
        sh -c "$_install_lock_root" sh "$_install_lock_file" "$1" "$_install_wait" "$_il_pid" \
        "$_il_command" <"$_ls_dir/in" >"$_ls_dir/out" &
    _install_lock_sudo=$!
    exec 9>"$_ls_dir/in"
    exec 8<"$_ls_dir/out"
    rm -rf "$_ls_dir"
    _ls_said="" _ls_record=""
    read -r _ls_said _ls_record <&8 || true
    if [ "$_ls_said" = busy ]; then
        if [ "$1" = try ]; then
            exec 8<&- 9>&-
            _install_lock_sudo=""
            return 1
        fi
        _install_say_waiting "$_ls_record"
        read -r _ls_said _ls_record <&8 || true
    fi
    exec 8<&-
    case $_ls_said in
        taken) return 0 ;;
        timeout) _install_say_timeout "$_ls_record" ;;
        *)
            exec 9>&-
            _install_lock_sudo=""
            ! _install_orphaned || return 137
            [ "$1" = try ] || echo "The lock of the installs could not be taken through sudo." >&2 ;;
    esac
    exec 9>&-
    _install_lock_sudo=""
    [ "$_ls_said" != timeout ] || return 75
    return 1
}

# lock_wait <seconds> <fd>: waits for the lock on <fd> as `flock -w` does, up to <seconds>
# (status 75 when the time is up; 137 when the command that began the install has ended), a
# second at a time: a shell acts on a signal only once the command in its foreground has
# ended, so a stop during the wait ends the caller within a second instead of at the wait's
# end.
lock_wait() {
    _lw_end=$(($(_install_unstopped date +%s) + $1))
    until flock -w 1 "$2"; do
        ! _install_orphaned || return 137
        [ "$(_install_unstopped date +%s)" -lt "$_lw_end" ] || return 75
    done
}

# _install_unstopped <command>...: runs it with HUP and INT ignored, for a value a wait acts
# on: Ctrl+C (or a hang-up) reaches every process of the command's group, and a helper it ended
# would give an empty value that the wait took for an answer (no other package manager at
# work, or the time up) before its own trap ran.
_install_unstopped() {
    (trap "" HUP INT; "$@")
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

# _install_guard_left_back <packages missing | held>: where an earlier version of these
# scripts left its guard, and no install of ours holds the lock of the installs, puts the
# policy-rc.d of the machine back (_install_guard_remove) under dpkg's lock, as an install
# runs dpkg: as root, or through sudo where it asks no password. Where it would ask one, an
# install that follows (<packages missing> not empty) does it once it holds the lock of the
# installs, for which sudo asked ("held"); with none to follow, the user is told how. Status 75
# (said) when dpkg's lock was not had in time; a failure to put it back is said, and the
# install goes on.
_install_guard_left_back() {
    _install_guard_left || return 0
    _gb_sudo=$_ig_sudo
    _gb_status=0
    _install_guard_left_back_now "$1" || _gb_status=$?
    _ig_sudo=$_gb_sudo
    [ "$_gb_status" -ne 75 ] || return 75
}

_install_guard_left_back_now() {
    if [ "$1" != held ]; then
        if [ -n "$_ig_sudo" ]; then
            # Without a terminal: under Debian's `Defaults use_pty` sudo writes to its terminal
            # even when it only answers whether it would ask.
            if ! sudo -n true </dev/null >/dev/null 2>&1; then
                [ -n "$1" ] || [ -n "$(_lock_pids "$_install_lock_file")" ] || _install_say_guard_left
                return 0
            fi
            _ig_sudo="sudo -n"
        fi
        _install_lock try || return 0
    fi
    # shellcheck disable=SC2086 # the two locks
    _install_wait_free $_install_dpkg_locks || return
    # shellcheck disable=SC2016 # expanded by the root side
    _install_under_dpkg_lock "$_install_wait" sh -c 'eval "$BRIX_INSTALL_CODE"; _install_guard_remove' 9<&-
}

# Says that a guard is left, and how to have it put back.
_install_say_guard_left() {
    echo "$_install_guard_said, or the policy-rc.d of the machine that it kept beside it. sudo asks" \
        "for a password, so it is not put back here: run \`sudo -v\`, then this command again." >&2
}
