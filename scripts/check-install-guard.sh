#!/bin/sh
# Installs (scripts/lib/install.sh) leave the machine's policy-rc.d as they found it, refuse
# service starts to themselves alone, disable at boot the services of the packages they
# brought and of no other, and wait for one another.
# The guard: two guarded installs that overlap (the second waits for the first); an install
# killed outright (its guard is put back by the next install, or by need_packages, which
# disable the services of the packages the killed install brought), also where another
# installer runs between the two (its starts get the machine's own answer and its services
# stay enabled, as they do where it finishes a package the killed install left unpacked); a
# kill between any two steps of putting the guard back, which the next install finishes;
# packages an install brings beside ones it upgrades or reinstalls (only the new ones'
# services are disabled, though a new one renumbers the start links of a service enabled
# before, as insserv does); two need_packages started together (the second waits, its
# package lists' refresh included, rather than failing on apt's lock); and a need_packages
# after an install cut short (it finishes dpkg's interrupted work first, under the guard).
# Each case starts with a policy-rc.d of the machine's (a file with its own mode, answer and no
# end of line, a link) or none, and checks that every start the install asked for while a
# stand-in ran, at its start and at its end, was refused and that the same file, link or
# nothing is there at the end, with nothing beside it, and nothing in the temporary folder. For
# a user whose sudo asks no password, need_packages puts a guard left behind back; where sudo
# asks one, it says so and how.
# Then what counts as cut short: dpkg's journal, or a package half installed, unpacked, half
# configured, awaiting triggers or with triggers pending, is finished and then installed with
# --fix-broken; a healthy database that `dpkg --audit` still lists a package of (one without
# its md5sums file) is left alone. Then another package manager that holds dpkg's lock (as
# apt holds it), with dpkg's database healthy or a package of its own half unpacked: an
# install waits for it, saying so once and naming it, finishes nothing of its, and leaves its
# service free to start and enabled at boot; one that starts while an install is guarded
# meets no guard; one that holds the lock for good stops the install after the time set,
# and TERM ends the wait at once. A BRIX_INSTALL_WAIT that is no whole number of seconds is
# said, naming it, before anything is done. Then the lock of the installs: a user's install
# holds it through sudo and lets go when killed outright; another account cannot open it, and
# holds nothing up by locking the folders the installs use; an install that holds it for good
# keeps the next one waiting a bounded time, which then stops naming it. Last, a policy-rc.d
# of the machine's that a user cannot read gives that user's commands no error.
# apt, dpkg, dpkg-query, update-rc.d, sudo and (for the user) id are stand-ins; apt and dpkg
# take dpkg's locks as they do (fcntl locks, held by a Python helper), apt runs its hooks and
# gives DPkg::Pre-Install-Pkgs the packages as apt does (the protocol version apt keys by the
# hook's first word), and packages of the check's own (systemd units and init scripts, a
# set-up that enables them) go into dpkg's database, one of the check's own, read by the real
# dpkg-query. It all runs in a mount namespace of its own (scripts/lib/mount-ns.sh), where
# /usr/sbin, /run, the boot links and dpkg's database are folders of its own: the machine's
# own are not touched, and installs running beside the check do not meet it.
# Needs root, or a user namespace; where neither serves it says so, NOT RUN, and exits with
# 77 (the cases of another account need root: in a user namespace they say NOT RUN alone).
# Exits non-zero on a fault.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != inside ]; then
    # The stand-ins hold dpkg's locks through Python.
    . "$here/scripts/lib/install.sh"
    need_packages python3
    . "$here/scripts/lib/mount-ns.sh"
    if [ "$(id -u)" -eq 0 ]; then
        # shellcheck disable=SC2086 # the words that make the namespace
        if ns=$(private_mounts); then exec $ns sh "$0" inside root; fi
        echo "check-install-guard: NOT RUN: $ns."
        exit 77
    fi
    if unshare --user --map-root-user --mount true 2>/dev/null; then
        exec unshare --user --map-root-user --mount --propagation private sh "$0" inside userns
    fi
    echo "check-install-guard: NOT RUN: not root, and no user namespace can be made here."
    exit 77
fi
as=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
real_dpkg=$(command -v dpkg)
real_dpkg_query=$(command -v dpkg-query)
for d in /usr/sbin /run /etc/systemd/system /etc/rc2.d /etc/rc3.d /etc/rc4.d /etc/rc5.d /var/lib/dpkg; do
    mkdir -p "$d"
    mount -t tmpfs -o mode=0755 none "$d"
done
# A lock never let go fails its case in half a minute, not an hour.
export BRIX_INSTALL_WAIT=30
. "$here/scripts/lib/install.sh"
policy=/usr/sbin/policy-rc.d
# shellcheck disable=SC2154 # set by the library
kept=$_install_kept
lock=$_install_lock_file
fail=0
bad() { echo "FAIL: $*"; fail=1; }
export CHECK_WORK="$work"

# The packages of the check's own: pkgs/<name>/files, what it installs; pkgs/<name>/postinst,
# its set-up, which enables its service at boot as a package's does (a link in
# multi-user.target.wants, an init script's start link) and asks policy-rc.d to start it,
# noting the answer in $STANDIN/starts; pkgs/<name>/depends, what apt installs with it.
# package <name> [<command>...]: one that installs a unit and an init script of its name; the
# commands run in its set-up before it enables its service.
package() {
    mkdir -p "$work/pkgs/$1"
    printf '/lib/systemd/system/%s.service\n/etc/init.d/%s\n/usr/share/doc/%s\n' "$1" "$1" "$1" >"$work/pkgs/$1/files"
    name=$1
    shift
    {
        echo "set -e"
        for c; do echo "$c"; done
        echo "enable_service $name"
        echo "/usr/sbin/policy-rc.d $name start && echo \"$name 0\" >>\"\$STANDIN/starts\" ||" \
            "echo \"$name \$?\" >>\"\$STANDIN/starts\""
    } >"$work/pkgs/$name/postinst"
}

# dpkg's database (dpkg_db), and a package's place in it (db_set), for the check and its
# stand-ins.
cat >"$work/db.sh" <<'EOF'
# dpkg's database, healthy: dpkg, a package without its md5sums file (which `dpkg --audit`
# lists) and brix-before (enabled at boot before the cases) installed; with <package>
# <state> [<field>], one more in that state.
dpkg_db() {
    # Its locks stay: a stand-in holding them must go on holding them.
    find /var/lib/dpkg -mindepth 1 -maxdepth 1 ! -name 'lock*' -exec rm -rf {} +
    mkdir /var/lib/dpkg/info /var/lib/dpkg/updates /var/lib/dpkg/triggers
    : >/var/lib/dpkg/available
    : >/var/lib/dpkg/status
    db_set dpkg "install ok installed"
    db_set brix-no-md5sums "install ok installed"
    db_set brix-before "install ok installed"
    [ -z "${1:-}" ] || db_set "$1" "$2" "${3:-}"
    echo "/usr/share/doc/dpkg" >/var/lib/dpkg/info/dpkg.md5sums
}
# db_set <package> <status> [<field>]: the package in that state (its files those of
# $CHECK_WORK/pkgs/<package>, if any), version 1.0 (brix-up: 0.9 before it is upgraded).
db_set() {
    awk -v p="$1" 'BEGIN { RS = ""; ORS = "\n\n" } $2 != p' /var/lib/dpkg/status >/var/lib/dpkg/status.new
    version=1.0
    [ "$1" != brix-up ] || [ -e /var/lib/dpkg/info/brix-up.list ] || version=0.9
    {
        echo "Package: $1"
        echo "Status: $2"
        [ -z "${3:-}" ] || echo "$3"
        printf 'Maintainer: Nobody <nobody@example.invalid>\nArchitecture: all\nVersion: %s\n' "$version"
        printf 'Description: a package of the check'"'"'s own database\n\n'
    } >>/var/lib/dpkg/status.new
    mv /var/lib/dpkg/status.new /var/lib/dpkg/status
    if [ -e "$CHECK_WORK/pkgs/$1/files" ]; then
        cp "$CHECK_WORK/pkgs/$1/files" "/var/lib/dpkg/info/$1.list"
    else
        echo "/usr/share/doc/$1" >"/var/lib/dpkg/info/$1.list"
    fi
}
# enable_service <name>: what a package's set-up does to start its service at boot.
enable_service() {
    ln -sfn "/lib/systemd/system/$1.service" "/etc/systemd/system/multi-user.target.wants/$1.service"
    [ -n "$(find /etc/rc2.d -name "S[0-9][0-9]$1")" ] || ln -s "../init.d/$1" "/etc/rc2.d/S01$1"
}
EOF
. "$work/db.sh"
package brix-before
mkdir -p /etc/systemd/system/multi-user.target.wants
dpkg_db

# Services enabled at boot before any case, in systemd's way and the init scripts': they stay.
enable_service brix-before
# enabled <service>: whether it is enabled at boot, both ways; disabled <service>: neither.
enabled() {
    [ -L "/etc/systemd/system/multi-user.target.wants/$1.service" ] && [ -n "$(find /etc/rc2.d -name "S[0-9][0-9]$1")" ]
}
disabled() {
    [ ! -L "/etc/systemd/system/multi-user.target.wants/$1.service" ] &&
        [ -z "$(find /etc/rc2.d /etc/rc3.d /etc/rc4.d /etc/rc5.d -name "S[0-9][0-9]$1")" ]
}

# dpkg-lock [--inner] <seconds> <command>...: runs the command while holding dpkg's locks as
# apt holds them (fcntl write locks on lock-frontend, then lock; with --inner only lock, as
# dpkg takes it when its front end holds the other), waiting for them up to <seconds>; ends
# with the command's status, or 75 when the locks were not had in time.
cat >"$work/dpkg-lock" <<'EOF'
#!/usr/bin/env python3
import fcntl, os, subprocess, sys, time
args = sys.argv[1:]
names = ["lock-frontend", "lock"]
if args[0] == "--inner":
    names, args = ["lock"], args[1:]
end = time.monotonic() + float(args[0])
held = []
for name in names:
    fd = os.open("/var/lib/dpkg/" + name, os.O_RDWR | os.O_CREAT, 0o640)
    while True:
        try:
            fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            break
        except OSError:
            if time.monotonic() >= end:
                print("dpkg-lock: /var/lib/dpkg/%s is held by another process" % name, file=sys.stderr)
                sys.exit(75)
            time.sleep(0.05)
    held.append(fd)
sys.exit(subprocess.call(args[1:]))
EOF
chmod 755 "$work/dpkg-lock"

# A stand-in for an install: notes what policy-rc.d answers for a start, says it runs (its pid
# in $1/running-$2), enables at boot the service named $4 if any, sleeps, and asks again at
# its end (a guard put back under it shows there).
cat >"$work/apt" <<'EOF'
#!/bin/sh
/usr/sbin/policy-rc.d inn2 start; echo $? >>"$1/answers"
[ -z "${4:-}" ] || sh -c '. "$CHECK_WORK/db.sh"; enable_service "$1"' sh "$4"
echo $$ >"$1/running-$2"
sleep "$3"
/usr/sbin/policy-rc.d inn2 start; echo $? >>"$1/answers"
EOF
chmod 755 "$work/apt"

# Stand-ins for apt-get, dpkg, dpkg-query and update-rc.d, first on PATH where a case puts
# them: apt's own lock (a second apt at the same time fails at once, as apt does); every
# call's words noted; an install takes dpkg's locks as apt does (waiting for them as long as
# DPkg::Lock::Timeout says) and holds them while it runs its hooks around its work
# (DPkg::Pre-Invoke; DPkg::Pre-Install-Pkgs, given the packages on its input as apt gives
# them, in the protocol version set for the hook's first word; DPkg::Post-Invoke, not run
# when a hook before it failed, as apt does): refused while dpkg's journal holds work (as apt
# refuses it), and otherwise asking policy-rc.d at its start and end as the stand-in above
# and noting the packages installed, each after what it depends on; a package of the check's
# own goes into dpkg's database and is set up (with STANDIN_UNPACK=<package>, that one only
# unpacked; with STANDIN_HOLD set, the install then waits, its pid in $STANDIN/running, to be
# killed); `dpkg --configure -a` takes dpkg's locks as dpkg does (failing at once where another
# holds them; the front one not when its front end says it holds it, DPKG_FRONTEND_LOCKED),
# asks too, then leaves the database healthy; `dpkg --audit` and dpkg-query the real ones, on
# the check's database, but for the state of a package named, the one noted; update-rc.d
# <name> disable turns its start links into stop links.
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
exec 8>"\$STANDIN/apt.lock"
flock -n 8 || { echo "E: Could not get lock /var/lib/apt/lists/lock (stand-in)" >&2; exit 100; }
echo "\$*" >>"\$STANDIN/apt-words"
[ "\$1" = install ] || { sleep 0.5; exit 0; }
wait=0
for o; do
    case \$o in
    DPkg::Lock::Timeout=*) wait=\${o#*=} ;;
    esac
done
exec "$work/dpkg-lock" "\$wait" "$work/apt-install" "\$@"
EOF
cat >"$work/apt-install" <<'EOF'
#!/bin/sh
. "$CHECK_WORK/db.sh"
pre="" post="" hooks="" packages=""
for o; do
    case $o in
    DPkg::Pre-Invoke::=*) pre=${o#*=} ;;
    DPkg::Post-Invoke::=*) post=${o#*=} ;;
    DPkg::Pre-Install-Pkgs::=*) hooks=${o#*=} ;;
    -* | install | *::*) ;;
    *)
        [ ! -e "$CHECK_WORK/pkgs/$o/depends" ] || packages="$packages $(cat "$CHECK_WORK/pkgs/$o/depends")"
        packages="$packages $o" ;;
    esac
done
if [ -n "$(ls -A /var/lib/dpkg/updates)" ]; then
    echo "E: dpkg was interrupted, you must manually run 'dpkg --configure -a' to correct the problem." >&2
    exit 100
fi
sh -c "$pre" || exit 100
if [ -n "$hooks" ]; then
    # apt keys the protocol of a hook by its first word.
    version=1
    for o; do
        case $o in "DPkg::Tools::Options::${hooks%% *}::Version="*) version=${o#*=} ;; esac
    done
    for p in $packages; do
        # The version installed before: none for a package dpkg does not have, or has the
        # configuration files of alone.
        before=$(dpkg-query -W -f='${db:Status-Status} ${Version}' "$p" 2>/dev/null) || before=""
        case $before in "" | not-installed* | config-files*) before=- ;; *) before=${before#* } ;; esac
        deb=/var/cache/apt/archives/${p}_1.0_all.deb
        if [ "$version" -lt 2 ]; then
            echo "$deb"
        elif [ "$version" -eq 2 ]; then
            echo "$p $before < 1.0 $deb"
        elif [ "$before" = - ]; then
            echo "$p - - none < 1.0 all none $deb"
        else
            echo "$p $before all none < 1.0 all none $deb"
        fi
    done >"$STANDIN/pkgs-list"
    if [ "$version" -ge 2 ]; then
        for p in $packages; do echo "$p ${before:--} < 1.0 **CONFIGURE**"; done >>"$STANDIN/pkgs-list"
        { printf 'VERSION %s\nAPT::Architecture=amd64\nDPkg::Pre-Install-Pkgs::=%s\nquiet=1\n\n' \
            "$version" "$(echo "$hooks" | sed 's/%/%25/g; s/ /%20/g; s/=/%3d/g')"; cat "$STANDIN/pkgs-list"; } |
            sh -c "$hooks" || exit 100
    else
        sh -c "$hooks" <"$STANDIN/pkgs-list" || exit 100
    fi
fi
/usr/sbin/policy-rc.d inn2 start; echo $? >>"$STANDIN/answers"
sleep 0.5
for p in $packages; do
    if [ -d "$CHECK_WORK/pkgs/$p" ]; then
        if [ "$p" = "${STANDIN_UNPACK:-}" ]; then
            db_set "$p" "install ok unpacked"
        else
            db_set "$p" "install ok installed"
            sh -c '. "$CHECK_WORK/db.sh"; . "$1"' sh "$CHECK_WORK/pkgs/$p/postinst"
        fi
    fi
    echo "$p" >>"$STANDIN/installed"
done
if [ -n "${STANDIN_HOLD:-}" ]; then
    echo $$ >"$STANDIN/running"
    sleep 60
fi
/usr/sbin/policy-rc.d inn2 start; echo $? >>"$STANDIN/answers"
sh -c "$post"
EOF
cat >"$work/dpkg-configure" <<'EOF'
#!/bin/sh
/usr/sbin/policy-rc.d inn2 start; echo $? >>"$STANDIN/answers"
rm -f /var/lib/dpkg/updates/*
sh -c '. "$CHECK_WORK/db.sh"; dpkg_db'
echo configured >>"$STANDIN/configured"
EOF
cat >"$work/bin/dpkg" <<EOF
#!/bin/sh
case "\$*" in
--audit) exec $real_dpkg --audit ;;
*"--configure -a"*) exec "$work/dpkg-lock" \${DPKG_FRONTEND_LOCKED:+--inner} 0 "$work/dpkg-configure" ;;
*) exit 2 ;;
esac
EOF
# shellcheck disable=SC2016 # dpkg-query's field, as the install asks for it
cat >"$work/bin/dpkg-query" <<EOF
#!/bin/sh
if [ "\$#" -ne 3 ] || [ "\$1" != -W ] || [ "\$2" != '-f=\${Status}' ]; then exec $real_dpkg_query "\$@"; fi
grep -qx "\$3" "\$STANDIN/installed" 2>/dev/null || exit 1
printf 'install ok installed'
EOF
cat >"$work/bin/update-rc.d" <<'EOF'
#!/bin/sh
echo "$*" >>"$STANDIN/update-rc.d"
[ "$2" = disable ] || exit 1
for link in /etc/rc[2-5].d/S[0-9][0-9]"$1"; do
    [ ! -L "$link" ] || mv "$link" "${link%/*}/K01$1"
done
EOF
chmod 755 "$work/apt-install" "$work/dpkg-configure" "$work/bin/"*
export STANDIN="$work/standin"
mkdir "$STANDIN"
# fresh_standin: the notes of the stand-ins, empty.
fresh_standin() {
    rm -rf "$STANDIN"
    mkdir "$STANDIN"
}

# A user with sudo: `id -u` says 1000; sudo runs the command as the check's root, in a
# session of its own as sudo's terminal of its own puts it (a user's processes killed
# outright leave it), when it asks no password (STANDIN_SUDO=nopasswd); where it asks one
# (password), there is no terminal to ask on, and it fails as `sudo -n` does.
mkdir "$work/user-bin"
cat >"$work/user-bin/id" <<'EOF'
#!/bin/sh
[ "$*" != -u ] || { echo 1000; exit 0; }
exec /usr/bin/id "$@"
EOF
cat >"$work/user-bin/sudo" <<EOF
#!/bin/sh
[ "\$STANDIN_SUDO" = nopasswd ] || { echo "sudo: a password is required" >&2; exit 1; }
[ "\$1" != -n ] || shift
PATH=\${PATH#"$work/user-bin:"} exec setsid "\$@"
EOF
chmod 755 "$work/user-bin/id" "$work/user-bin/sudo"

# Runs need_packages $2 with the stand-ins (as the user, with $3 the kind of their sudo),
# its output in $work/$1.log; notes its status in $work/$1.status.
need_with_standins() {
    st=0
    # shellcheck disable=SC2086 # one word a package
    if [ -n "${3:-}" ]; then
        (unset BRIX_APT_STAMP; STANDIN_SUDO=$3 PATH="$work/user-bin:$work/bin:$PATH" need_packages $2 \
            >"$work/$1.log" 2>&1) || st=$?
    else
        (unset BRIX_APT_STAMP; PATH="$work/bin:$PATH" need_packages $2 >"$work/$1.log" 2>&1) || st=$?
    fi
    echo "$st" >"$work/$1.status"
}

# What is at policy-rc.d: "none", "link <target>" or "<mode> <checksum>"; and " kept" when
# something is beside it where a guard keeps the machine's own.
state() {
    if [ -L "$policy" ]; then echo "link $(readlink "$policy")"
    elif [ -e "$policy" ]; then echo "$(stat -c %a "$policy") $(cksum <"$policy")"
    else echo none
    fi | tr '\n' ' '
    [ ! -e "$kept" ] && [ ! -L "$kept" ] || echo kept
}

# Sets the machine's own policy-rc.d for case $1: a file that allows what invoke-rc.d tells
# apart from an answer of none (104), a link to a file that cannot run (invoke-rc.d then asks
# no one), or none.
machine_own() {
    rm -f "$policy"
    case $1 in
    file) printf '#!/bin/sh\n# the machine'"'"'s own\nexit 104' >"$policy"; chmod 750 "$policy" ;;
    link) echo 'exit 0' >"$work/target"; ln -s "$work/target" "$policy" ;;
    none) ;;
    esac
}
# The answer of the machine's own policy-rc.d to a start, as invoke-rc.d has it (0 where it
# cannot run), for case $1.
machine_answer() {
    case $1 in file) echo 104 ;; *) echo 0 ;; esac
}

# Waits (up to 30 s) for the file $1.
await() {
    for _ in $(seq 1 600); do [ ! -e "$1" ] || return 0; sleep 0.05; done
    return 1
}

# The answers noted in file $1, on one line.
answers() { [ ! -e "$1" ] || tr '\n' ' ' <"$1"; }

# Every start refused while the stand-ins ran ($1 of them; $2: the file of answers).
all_refused() {
    [ "$(grep -c '^101$' "${2:-$work/answers}" 2>/dev/null)" = "$1" ] && ! grep -qv '^101$' "${2:-$work/answers}"
}

# The packages the guard notes.
noted() { sed -n 's/^# packages: *//p' "$policy" 2>/dev/null; }

# killed_install <user|root> <case> [unpacked]: leaves the guard of an install killed
# outright (as the user when $1 is "user") once it has set up brix-killed, which enabled its
# service at boot (with "unpacked", once it has only unpacked it); it names the case in $2 for
# a failure. The install and what runs it as root (in a session of its own for a user, as
# sudo puts it) are killed; for a user, the root side of the lock of the installs is left to
# end by itself.
package brix-killed
killed_install() {
    fresh_standin
    dpkg_db
    # shellcheck disable=SC2016 # expanded by the install's shell
    set -- "$1" "$2" "${3:-}" '. "$1/scripts/lib/install.sh"; need_packages brix-killed'
    if [ "$1" = user ]; then
        STANDIN_HOLD=1 STANDIN_UNPACK=${3:+brix-killed} STANDIN_SUDO=nopasswd \
            PATH="$work/user-bin:$work/bin:$PATH" setsid sh -c "$4" sh "$here" >/dev/null 2>&1 &
    else
        STANDIN_HOLD=1 STANDIN_UNPACK=${3:+brix-killed} PATH="$work/bin:$PATH" setsid sh -c "$4" sh "$here" \
            >/dev/null 2>&1 &
    fi
    killed=$!
    if await "$STANDIN/running"; then
        # Its process group: the third field after the command's name in /proc/<pid>/stat.
        root_side=$(sed 's/.*) //' "/proc/$(cat "$STANDIN/running")/stat" | cut -d' ' -f3)
        kill -KILL "-$killed" "-$root_side"
    else
        bad "$2: the install to kill did not start"
        kill -KILL "-$killed"
    fi
    wait "$killed" 2>/dev/null || true
    [ "$(state)" != "$before" ] || bad "$2: the killed install left no guard (the check is void)"
    [ -n "$3" ] || enabled brix-killed || bad "$2: the killed install enabled nothing (the check is void)"
    [ "$(noted)" = brix-killed ] || bad "$2: the guard left notes \"$(noted)\", not brix-killed"
}

# after_killed <case>: what the next install leaves after one killed outright: the machine's
# own policy-rc.d back, the services of the package the killed install brought disabled,
# those enabled before enabled.
after_killed() {
    [ "$(state)" = "$before" ] || bad "$1: policy-rc.d is now $(state), was $before"
    disabled brix-killed || bad "$1: the service of the package the killed install brought stays enabled at boot"
    enabled brix-before || bad "$1: a service enabled before was disabled"
}

package brix-foreign
for own in file link none; do
    machine_own "$own"
    before=$(state)
    target_before=$(cat "$work/target" 2>/dev/null || true)

    # Two installs, the second started while the first runs and ending last: were it to take
    # the first one's guard for the machine's own, it would put that guard back for good.
    rm -f "$work"/answers "$work"/running-*
    (install_guarded "$work/apt" "$work" a 0.5 >/dev/null) &
    first=$!
    await "$work/running-a" || bad "$own: the first install did not start"
    (install_guarded "$work/apt" "$work" b 1 >"$work/second.log") &
    second=$!
    wait "$first" "$second" || bad "$own, overlapping: an install failed"
    [ "$(state)" = "$before" ] || bad "$own, overlapping: policy-rc.d is now $(state), was $before"
    all_refused 4 || bad "$own, overlapping: a service start was not refused: $(answers "$work/answers")"
    grep -q "waiting for it to end" "$work/second.log" ||
        bad "$own, overlapping: the second install did not wait for the first"
    [ "$own" != link ] || [ "$(cat "$work/target")" = "$target_before" ] ||
        bad "$own, overlapping: the file the link points to was written"

    # An install killed outright leaves its guard; the next install, or need_packages with
    # nothing to install (as root, or as a user whose sudo asks no password), puts the
    # machine's own back and disables the services of what the killed install brought.
    for next in install need_packages user-need_packages; do
        killed_install root "$own, killed then $next"
        rm -f "$work"/answers
        case $next in
        install) (install_guarded "$work/apt" "$work" n 0 >/dev/null) ;;
        need_packages) echo dpkg >"$STANDIN/installed"; need_with_standins n dpkg ;;
        user-need_packages) echo dpkg >"$STANDIN/installed"; need_with_standins n dpkg nopasswd ;;
        esac
        after_killed "$own, killed then $next"
        [ "$next" != install ] || all_refused 2 || bad "$own, killed then $next: a start was not refused"
        [ "$next" != user-need_packages ] || grep -q "left its guard in $policy: it is put back now" "$work/n.log" ||
            bad "$own, killed then $next: it did not say that it put the guard back"
    done

    # A guard left by a kill refuses no one else. Another installer's start gets the answer of
    # the machine's own policy-rc.d, and its service stays enabled; the killed install's own
    # dpkg, which may still be at work, is refused. Then the next install disables the
    # service of what the killed install brought alone. The same where the kill came while
    # that package was unpacked and the other installer set it up (`dpkg --configure -a`,
    # as apt asks) before its own: that start gets the machine's answer too.
    for how in set-up unpacked; do
        name="$own, killed ($how) then another installer"
        killed_install root "$name" "$(if [ "$how" = unpacked ]; then echo unpacked; fi)"
        [ "$how" = unpacked ] || [ "$(answers "$STANDIN/starts")" = "brix-killed 101 " ] ||
            bad "$name: the killed install's start was answered: $(answers "$STANDIN/starts")"
        rm -f "$STANDIN/starts"
        token=$(sed -n 's/^# install: //p' "$policy")
        [ -n "$token" ] || bad "$name: the guard names no install"
        answer=0
        env BRIX_INSTALL_GUARD="$token" /usr/sbin/policy-rc.d brix-killed start || answer=$?
        [ "$answer" = 101 ] || bad "$name: a start of the killed install's own was answered $answer, not refused"
        if [ "$how" = unpacked ]; then
            disabled brix-killed || bad "$name: the package was set up before the kill (the case is void)"
            db_set brix-killed "install ok installed"
            (. "$work/pkgs/brix-killed/postinst")
        fi
        db_set brix-foreign "install ok installed"
        (. "$work/pkgs/brix-foreign/postinst")
        expect=$(machine_answer "$own")
        want="brix-foreign $expect "
        [ "$how" = set-up ] || want="brix-killed $expect $want"
        [ "$(answers "$STANDIN/starts")" = "$want" ] ||
            bad "$name: the other installer's starts were answered: $(answers "$STANDIN/starts")(not $expect, the answer of the machine's own)"
        echo dpkg >"$STANDIN/installed"
        need_with_standins n dpkg
        after_killed "$name"
        enabled brix-foreign || bad "$name: the service the other installer enabled was disabled at boot"
        rm -f /etc/systemd/system/multi-user.target.wants/brix-foreign.service /etc/rc2.d/S01brix-foreign
    done

    # Where the user's sudo asks a password, need_packages with nothing to install says so,
    # naming what the guard keeps and how; once sudo asks none, it puts the guard back.
    killed_install root "$own, killed then need_packages, sudo with a password"
    echo dpkg >"$STANDIN/installed"
    need_with_standins p dpkg password
    if ! grep -q "left its guard in $policy.*(brix-killed).*sudo -v" "$work/p.log"; then
        bad "$own, sudo with a password: need_packages did not say what the guard keeps and how to put it back"
        cat "$work/p.log"
    fi
    [ "$(noted)" = brix-killed ] || bad "$own, sudo with a password: the guard was changed"
    need_with_standins p dpkg nopasswd
    after_killed "$own, sudo with a password, then without"
    [ "$own" != link ] || [ "$(cat "$work/target")" = "$target_before" ] ||
        bad "$own, killed: the file the link points to was written"

    # Two need_packages started together: the second waits for the first, whose lists'
    # refresh or install holds apt's lock, and installs after it.
    fresh_standin
    need_with_standins c pkg-c &
    c=$!
    need_with_standins d pkg-d &
    d=$!
    wait "$c" "$d" || true
    for n in c d; do
        [ "$(cat "$work/$n.status")" = 0 ] || { bad "$own, together: need_packages pkg-$n failed"; cat "$work/$n.log"; }
        grep -qx "pkg-$n" "$STANDIN/installed" 2>/dev/null || bad "$own, together: pkg-$n was not installed"
    done
    [ "$(state)" = "$before" ] || bad "$own, together: policy-rc.d is now $(state), was $before"
    all_refused 4 "$STANDIN/answers" || bad "$own, together: a start was not refused: $(answers "$STANDIN/answers")"

    # An install cut short (dpkg's journal holds work): need_packages finishes it, guarded,
    # before it installs.
    fresh_standin
    : >/var/lib/dpkg/updates/0000
    need_with_standins e pkg-e
    [ "$(cat "$work/e.status")" = 0 ] || { bad "$own, cut short: need_packages failed"; cat "$work/e.log"; }
    [ -s "$STANDIN/configured" ] || bad "$own, cut short: dpkg's interrupted work was not finished"
    grep -qx pkg-e "$STANDIN/installed" 2>/dev/null || bad "$own, cut short: pkg-e was not installed"
    all_refused 3 "$STANDIN/answers" || bad "$own, cut short: a start was not refused: $(answers "$STANDIN/answers")"
    [ "$(state)" = "$before" ] || bad "$own, cut short: policy-rc.d is now $(state), was $before"
    rm -f /var/lib/dpkg/updates/0000
done

# Only what the install brings is disabled: it installs brix-new, which upgrades brix-up
# (installed, enabled) and reinstalls brix-conf (removed, its configuration files and its
# service's links kept); their set-up makes their links anew, brix-up's with another number,
# and brix-new's renumbers the start link of brix-before as insserv does (S01 to S02). Only
# brix-new's service is disabled, and policy-rc.d is as it was.
machine_own file
before=$(state)
package brix-new 'mv /etc/rc2.d/S01brix-before /etc/rc2.d/S02brix-before'
echo "brix-up brix-conf" >"$work/pkgs/brix-new/depends"
package brix-up 'rm -f /etc/rc2.d/S*brix-up /etc/systemd/system/multi-user.target.wants/brix-up.service' \
    'ln -s ../init.d/brix-up /etc/rc2.d/S03brix-up'
package brix-conf
fresh_standin
dpkg_db
rm -f /var/lib/dpkg/info/brix-up.list
db_set brix-up "install ok installed"
db_set brix-conf "deinstall ok config-files"
for p in brix-up brix-conf; do enable_service "$p"; done
need_with_standins r brix-new
[ "$(cat "$work/r.status")" = 0 ] || { bad "renumbered: need_packages failed"; cat "$work/r.log"; }
grep -q "^brix-up 0.9 all none < 1.0 all none " "$STANDIN/pkgs-list" ||
    bad "renumbered: the stand-in apt did not give brix-up as an upgrade (the case is void)"
[ -L /etc/rc2.d/S02brix-before ] || bad "renumbered: brix-before's start link was not renumbered (the case is void)"
disabled brix-new || bad "renumbered: the service of brix-new, which the install brought, stays enabled at boot"
for p in brix-before brix-up brix-conf; do
    enabled "$p" || bad "renumbered: the service of $p, there before the install, was disabled at boot"
done
[ "$(cat "$STANDIN/update-rc.d" 2>/dev/null)" = "brix-new disable" ] ||
    bad "renumbered: update-rc.d was asked to: $(answers "$STANDIN/update-rc.d")"
[ "$(answers "$STANDIN/starts")" = "brix-up 101 brix-conf 101 brix-new 101 " ] ||
    bad "renumbered: the starts of the install were answered: $(answers "$STANDIN/starts")"
[ "$(state)" = "$before" ] || bad "renumbered: policy-rc.d is now $(state), was $before"
rm -f /etc/rc2.d/*brix-new
mv /etc/rc2.d/S02brix-before /etc/rc2.d/S01brix-before
rm -f /etc/rc2.d/*brix-up /etc/rc2.d/*brix-conf /etc/systemd/system/multi-user.target.wants/brix-up.service \
    /etc/systemd/system/multi-user.target.wants/brix-conf.service
dpkg_db

# A kill between any two steps of putting the guard back (before each command it runs, one
# by one, until it runs through) leaves what the next install finishes: the service of the
# package the guard notes disabled, the machine's own policy-rc.d back, nothing beside it. The
# commands are stand-ins that count the calls (one at a time: some run together in a pipe)
# and kill the process group of the hook at the one named. Over a policy-rc.d of the
# machine's that is a file, before each; for a link and none, whose steps differ in the last
# alone (the link renamed back, the guard removed), before the last two.
mkdir "$work/kbin"
for c in sed grep awk find readlink rm mv ln chmod cat tr cut sort head dpkg-query update-rc.d; do
    real=$(PATH="$work/bin:$PATH" command -v "$c") || continue
    cat >"$work/kbin/$c" <<EOF
#!/bin/sh
exec 7>"$work/kcount.lock"
flock 7
read -r n <"$work/kcount"
n=\$((n + 1))
echo "\$n" >"$work/kcount"
read -r at <"$work/kat"
[ "\$n" -ne "\$at" ] || kill -KILL 0
exec 7>&-
exec "$real" "\$@"
EOF
    chmod 755 "$work/kbin/$c"
done
package brix-undo
steps=2
for own in file link none; do
    machine_own "$own"
    before=$(state)
    at=1
    [ "$own" = file ] || at=$((steps - 1))
    first=$at
    while :; do
        name="$own, killed putting the guard back, before its command $at"
        fresh_standin
        db_set brix-undo "install ok installed"
        # shellcheck disable=SC2016 # expanded by the hooks' shell
        BRIX_INSTALL_GUARD=0123456789abcdef BRIX_INSTALL_CODE="$_install_code" sh -c '
            eval "$BRIX_INSTALL_CODE"
            _install_hook_set &&
                printf "VERSION 3\n\nbrix-undo - - none < 1.0 all none /var/cache/apt/archives/brix-undo_1.0_all.deb\n" |
                _install_hook_note' || bad "$name: the guard was not set"
        (. "$work/pkgs/brix-undo/postinst")
        [ "$(noted)" = brix-undo ] || bad "$name: the guard notes \"$(noted)\", not brix-undo (the case is void)"
        echo 0 >"$work/kcount"
        echo "$at" >"$work/kat"
        rm -f "$work/kdone"
        # shellcheck disable=SC2016 # expanded by the hook's shell
        BRIX_INSTALL_CODE="$_install_code" PATH="$work/kbin:$work/bin:$PATH" setsid sh -c \
            'eval "$BRIX_INSTALL_CODE"; _install_hook_back; echo "$?" >"$1/kdone"' sh "$work" >/dev/null 2>&1 || true
        if [ -e "$work/kdone" ]; then
            [ "$(cat "$work/kdone")" = 0 ] || bad "$own, putting the guard back: it failed"
            # It ran through: its steps are counted.
            [ "$(state)" = "$before" ] || bad "$own, putting the guard back: policy-rc.d is now $(state), was $before"
            disabled brix-undo || bad "$own, putting the guard back: the service of brix-undo stays enabled"
            break
        fi
        # shellcheck disable=SC2154 # set by the library
        if ! grep -qx "$_install_mark" "$policy" 2>/dev/null && [ "$(state)" != "$before" ]; then
            bad "$name: neither the guard nor the machine's own is in place: $(state)"
        fi
        echo dpkg >"$STANDIN/installed"
        need_with_standins k dpkg
        [ "$(state)" = "$before" ] || bad "$name: after the next install policy-rc.d is $(state), was $before"
        disabled brix-undo || bad "$name: after the next install the service of brix-undo stays enabled"
        enabled brix-before || bad "$name: a service enabled before was disabled"
        at=$((at + 1))
    done
    steps=$((at - 1))
    [ "$steps" -gt 3 ] || bad "$own, putting the guard back: $steps steps (the case is void)"
    echo "check-install-guard: $own: a kill before each of the commands $first to $steps that put the guard back was finished by the next install"
done

# What counts as an install cut short: what `dpkg --configure -a` finishes. Each such state
# is finished, guarded, and the install then asks apt to mend what that left (--fix-broken);
# a healthy database is left alone, however much `dpkg --audit` lists.
machine_own file
before=$(state)
dpkg_db
[ -n "$("$real_dpkg" --audit 2>/dev/null)" ] ||
    bad "cut short: dpkg --audit lists nothing in the check's database (the healthy case is void)"
# The cases: <name> [<dpkg's status> [<field>]], with _ for a blank.
while read -r name status field; do
    dpkg_db
    case $name in
    journal) : >/var/lib/dpkg/updates/0000 ;;
    healthy) ;;
    *) dpkg_db "brix-$name" "$(echo "$status" | tr _ ' ')" "$(echo "$field" | tr _ ' ')" ;;
    esac
    fresh_standin
    need_with_standins f pkg-f
    [ "$(cat "$work/f.status")" = 0 ] || { bad "cut short, $name: need_packages failed"; cat "$work/f.log"; }
    grep -qx pkg-f "$STANDIN/installed" 2>/dev/null || bad "cut short, $name: pkg-f was not installed"
    [ "$(state)" = "$before" ] || bad "cut short, $name: policy-rc.d is now $(state), was $before"
    if [ "$name" = healthy ]; then
        [ ! -e "$STANDIN/configured" ] || bad "cut short, healthy: dpkg --configure -a ran on a healthy database"
        ! grep -q -- --fix-broken "$STANDIN/apt-words" || bad "cut short, healthy: apt was asked to --fix-broken"
        all_refused 2 "$STANDIN/answers" || bad "cut short, $name: a start was not refused: $(answers "$STANDIN/answers")"
    else
        [ -s "$STANDIN/configured" ] || bad "cut short, $name: dpkg's interrupted work was not finished"
        grep -q "^install .*--fix-broken" "$STANDIN/apt-words" ||
            bad "cut short, $name: apt was not asked to --fix-broken what dpkg left"
        all_refused 3 "$STANDIN/answers" || bad "cut short, $name: a start was not refused: $(answers "$STANDIN/answers")"
    fi
done <<'EOF'
healthy
journal
half-installed install_reinstreq_half-installed
unpacked install_ok_unpacked
half-configured install_ok_half-configured
triggers-awaited install_ok_triggers-awaited Triggers-Awaited:_brix-other
triggers-pending install_ok_triggers-pending Triggers-Pending:_brix-trigger
EOF
dpkg_db

# Another package manager at work: a stand-in that holds dpkg's locks as apt does (run by
# dpkg-lock, waiting up to $1 seconds for them). It asks policy-rc.d for a start of its own
# service and enables it at boot; with $2 "half" it leaves a package of its half unpacked and
# dpkg's journal filled meanwhile. It goes on once $work/release is there (or the check's
# folder is gone), asks again, leaves dpkg's database healthy, and ends.
cat >"$work/foreign" <<EOF
#!/bin/sh
/usr/sbin/policy-rc.d foreign-demo start; echo \$? >>"$work/foreign-answers"
ln -s /lib/systemd/system/foreign-demo.service /etc/systemd/system/multi-user.target.wants/
if [ "\$1" = half ]; then
    sh -c '. "$work/db.sh"; dpkg_db brix-foreign "install reinstreq half-installed"'
    : >/var/lib/dpkg/updates/0001
fi
: >"$work/foreign-holds"
while [ -d "$work" ] && [ ! -e "$work/release" ]; do sleep 0.05; done
/usr/sbin/policy-rc.d foreign-demo start; echo \$? >>"$work/foreign-answers"
rm -f /var/lib/dpkg/updates/*
sh -c '. "$work/db.sh"; dpkg_db'
EOF
chmod 755 "$work/foreign"
# foreign <seconds> [half]: starts it (its pid in $foreign), with what it said in
# $work/foreign.log.
foreign() {
    rm -f "$work"/foreign-* "$work/release" /etc/systemd/system/multi-user.target.wants/foreign-demo.service
    "$work/dpkg-lock" "$1" "$work/foreign" "${2:-}" >"$work/foreign.log" 2>&1 &
    foreign=$!
}
# Waits (up to 30 s) for the text $1 in the file $2.
await_text() {
    for _ in $(seq 1 600); do ! grep -q "$1" "$2" 2>/dev/null || return 0; sleep 0.05; done
    return 1
}
# What the other package manager met, for the case $1: its starts answered as the machine's
# own policy-rc.d answers them (none refused by a guard of ours), its service still enabled
# at boot, and, when the install waited for it, the install saying so once and naming it,
# with the log $2.
foreign_untouched() {
    [ "$(grep -c . "$work/foreign-answers" 2>/dev/null)" = 2 ] || bad "$1: the other package manager did not run"
    ! grep -vqx 104 "$work/foreign-answers" ||
        bad "$1: a start of the other package manager was not answered as the machine's policy-rc.d answers"
    [ -L /etc/systemd/system/multi-user.target.wants/foreign-demo.service ] ||
        bad "$1: the service the other package manager enabled was disabled at boot"
    [ -n "${2:-}" ] || return 0
    if [ "$(grep -c "Another package manager is at work: pid $foreign (" "$2")" != 1 ]; then
        bad "$1: the install did not say once that it waits for the other package manager (pid $foreign)"
        cat "$2"
    fi
}
machine_own file
before=$(state)

# An install started while it holds dpkg's lock waits for it, then installs, and finishes
# nothing of what it did: with dpkg's database healthy, and with a package of its half
# unpacked and dpkg's journal filled.
for half in "" half; do
    name="another package manager${half:+, a package half unpacked}"
    fresh_standin
    dpkg_db
    foreign 0 "$half"
    await "$work/foreign-holds" || bad "$name: the stand-in did not take dpkg's lock"
    rm -f "$work/w.log"
    need_with_standins w pkg-w &
    waiting=$!
    await_text "Another package manager is at work" "$work/w.log" || bad "$name: the install did not wait"
    ! grep -q "^install" "$STANDIN/apt-words" 2>/dev/null || bad "$name: apt installed while another held dpkg's lock"
    : >"$work/release"
    wait "$foreign" || bad "$name: the other package manager failed: $(cat "$work/foreign.log")"
    wait "$waiting"
    [ "$(cat "$work/w.status")" = 0 ] || { bad "$name: need_packages failed"; cat "$work/w.log"; }
    grep -qx pkg-w "$STANDIN/installed" 2>/dev/null || bad "$name: pkg-w was not installed"
    [ ! -e "$STANDIN/configured" ] || bad "$name: dpkg --configure -a ran on the other's install"
    ! grep -q -- --fix-broken "$STANDIN/apt-words" || bad "$name: apt was asked to --fix-broken the other's install"
    ! grep -q "cut short" "$work/w.log" || bad "$name: the other's install was taken for one cut short"
    foreign_untouched "$name" "$work/w.log"
    all_refused 2 "$STANDIN/answers" || bad "$name: a start was not refused: $(answers "$STANDIN/answers")"
    [ "$(state)" = "$before" ] || bad "$name: policy-rc.d is now $(state), was $before"
done

# One that starts while an install is guarded waits for apt's dpkg lock, and runs once the
# guard is back: it meets no guard, and nothing it enables is disabled.
fresh_standin
need_with_standins x pkg-x &
installing=$!
guarded() { [ -f "$policy" ] && sed -n 2p "$policy" | grep -q '^# brixantello-install-guard:'; }
for _ in $(seq 1 600); do ! guarded || break; sleep 0.05; done
guarded || bad "started meanwhile: the install set no guard (the case is void)"
foreign 30
: >"$work/release"
wait "$installing"
wait "$foreign" || bad "started meanwhile: the other package manager failed: $(cat "$work/foreign.log")"
[ "$(cat "$work/x.status")" = 0 ] || { bad "started meanwhile: need_packages failed"; cat "$work/x.log"; }
foreign_untouched "started meanwhile"
[ "$(state)" = "$before" ] || bad "started meanwhile: policy-rc.d is now $(state), was $before"

# One that holds the lock for good: the install waits the time set (here 2 s, given with a
# leading zero, which is no octal number), then stops naming it, having installed and finished
# nothing; TERM to a waiting install ends it at once.
fresh_standin
foreign 0
await "$work/foreign-holds" || bad "held for good: the stand-in did not take dpkg's lock"
start=$(date +%s)
# shellcheck disable=SC2030 # for this install alone
(export BRIX_INSTALL_WAIT=02; need_with_standins s pkg-s)
took=$(($(date +%s) - start))
[ "$(cat "$work/s.status")" = 75 ] || bad "held for good: need_packages ended with $(cat "$work/s.status"), not 75"
[ "$took" -lt 15 ] || bad "held for good: the install waited $took s, not about 2"
grep -q "waited 2 seconds for /var/lib/dpkg/lock-frontend, held by pid $foreign (" "$work/s.log" ||
    { bad "held for good: the install did not name the other package manager (pid $foreign)"; cat "$work/s.log"; }
! grep -q "^install" "$STANDIN/apt-words" 2>/dev/null || bad "held for good: apt was asked to install"
# shellcheck disable=SC2016 # expanded by the install's shell
PATH="$work/bin:$PATH" setsid sh -c '. "$1/scripts/lib/install.sh"; need_packages pkg-t' sh "$here" \
    >"$work/t.log" 2>&1 &
stopped=$!
await_text "Another package manager is at work" "$work/t.log" || bad "stopped: the install did not wait"
kill -TERM "-$stopped" 2>/dev/null || true
for _ in $(seq 1 100); do kill -0 "-$stopped" 2>/dev/null || break; sleep 0.05; done
if kill -0 "-$stopped" 2>/dev/null; then
    bad "stopped: the install still waits 5 s after TERM"
    kill -KILL "-$stopped"
fi
wait "$stopped" 2>/dev/null || true
grep -q "The install was stopped (SIGTERM)" "$work/t.log" || bad "stopped: the install did not say it was stopped"
! grep -q "^install" "$STANDIN/apt-words" 2>/dev/null || bad "stopped: apt was asked to install"
: >"$work/release"
wait "$foreign" || true
foreign_untouched "held for good"
[ "$(state)" = "$before" ] || bad "held for good: policy-rc.d is now $(state), was $before"

# A wait that is no whole number of seconds is said, naming BRIX_INSTALL_WAIT and the value,
# before anything is done (apt not asked, no wait begun).
fresh_standin
for value in abc 1.5 1e3 -1 0 000 0x10 " 5" 2147483648 99999999999999999999; do
    # shellcheck disable=SC2030,SC2031 # for this install alone
    (export BRIX_INSTALL_WAIT="$value"; need_with_standins b pkg-b)
    [ "$(cat "$work/b.status")" = 2 ] || bad "BRIX_INSTALL_WAIT=\"$value\": need_packages ended with $(cat "$work/b.status"), not 2"
    grep -q "^BRIX_INSTALL_WAIT is \"$value\": it takes a whole number of seconds" "$work/b.log" ||
        { bad "BRIX_INSTALL_WAIT=\"$value\" was not said wrong"; cat "$work/b.log"; }
    [ "$(grep -c . "$work/b.log")" = 1 ] || { bad "BRIX_INSTALL_WAIT=\"$value\": more was said"; cat "$work/b.log"; }
    [ ! -e "$STANDIN/apt-words" ] || bad "BRIX_INSTALL_WAIT=\"$value\": apt was asked: $(cat "$STANDIN/apt-words")"
done

# The lock of the installs. A user's install takes it through sudo: a root install started
# while it runs waits for it, naming its holder; killed outright, it lets go (its root side
# ends with the user's processes), and the next install, not kept waiting, puts the
# machine's own back.
fresh_standin
rm -f "$work"/answers "$work"/running-*
(STANDIN_SUDO=nopasswd PATH="$work/user-bin:$work/bin:$PATH" install_guarded "$work/apt" "$work" u 1 >"$work/user.log" 2>&1) &
first=$!
await "$work/running-u" || bad "user's install: it did not start"
(install_guarded "$work/apt" "$work" r 0 >"$work/root.log" 2>&1) &
second=$!
wait "$first" "$second" || { bad "user's install then root's: an install failed"; cat "$work/user.log" "$work/root.log"; }
grep -q "waiting for it to end.*held by pid [0-9]" "$work/root.log" ||
    { bad "user's install then root's: root's did not wait for the user's, naming it"; cat "$work/root.log"; }
[ "$(state)" = "$before" ] || bad "user's install then root's: policy-rc.d is now $(state), was $before"
all_refused 4 || bad "user's install then root's: a start was not refused: $(answers "$work/answers")"
killed_install user "user's install killed"
start=$(date +%s)
(install_guarded "$work/apt" "$work" n 0 >"$work/after-user.log" 2>&1) || bad "user's install killed: the next install failed"
[ $(($(date +%s) - start)) -lt 10 ] ||
    { bad "user's install killed: the next install waited $(($(date +%s) - start)) s for the lock"; cat "$work/after-user.log"; }
after_killed "user's install killed"

# Another account cannot open the lock, and its locks on the folders the installs use (the
# one of policy-rc.d, the one of the lock) keep no install waiting.
if [ "$as" = root ]; then
    [ "$(stat -c %U:%a "$lock")" = root:600 ] || bad "lock: $lock is $(stat -c %U:%a "$lock"), not root's alone"
    # shellcheck disable=SC2016 # expanded by nobody's shell
    if setpriv --reuid=nobody --regid=nogroup --clear-groups -- sh -c 'exec 9<"$1"' sh "$lock" 2>/dev/null; then
        bad "lock: nobody can open $lock"
    fi
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- setsid flock /usr/sbin flock /run sleep 600 &
    nobody=$!
    held_by_nobody() { ! flock -n /usr/sbin true && ! flock -n /run true; }
    for _ in $(seq 1 100); do ! held_by_nobody || break; sleep 0.05; done
    held_by_nobody || bad "lock: nobody's locks were not taken (the case is void)"
    start=$(date +%s)
    (install_guarded "$work/apt" "$work" o 0 >"$work/nobody.log" 2>&1) || bad "lock: an install beside nobody's locks failed"
    if grep -q "waiting" "$work/nobody.log" || [ $(($(date +%s) - start)) -ge 10 ]; then
        bad "lock: nobody's locks kept an install waiting"
        cat "$work/nobody.log"
    fi
    kill -- "-$nobody"
    wait "$nobody" 2>/dev/null || true

    # A policy-rc.d of the machine's that another account cannot read (mode 0750) is no guard
    # of ours: that account's install command reads nothing of it, and says nothing.
    machine_own file
    # The library comes on nobody's input: a clone in a private folder is out of its reach.
    said=$({ cat "$here/scripts/lib/install.sh"; echo "need_packages dpkg"; } |
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- sh -s 2>&1) ||
        bad "unreadable policy-rc.d: need_packages failed: $said"
    [ -z "$said" ] || bad "unreadable policy-rc.d: need_packages said: $said"
else
    echo "check-install-guard, the lock and another account: NOT RUN: not root (a user namespace has no other account)."
fi

# An install that holds the lock for good (a stand-in): the next waits for the time set
# (here 2 s), then stops, naming the holder and what to do, and runs nothing.
# shellcheck disable=SC2016 # expanded by the stand-in
setsid flock "$lock" sh -c ': >"$1/held"; exec sleep 600' sh "$work" &
holder=$!
await "$work/held" || bad "stuck: the stand-in did not take the lock"
rm -f "$work"/running-*
start=$(date +%s)
st=0
# shellcheck disable=SC2031 # for this install alone
(export BRIX_INSTALL_WAIT=2; install_guarded "$work/apt" "$work" s 0 >"$work/stuck.log" 2>&1) || st=$?
took=$(($(date +%s) - start))
[ "$st" -ne 0 ] || bad "stuck: the install ended well with the lock held by another"
[ "$took" -lt 30 ] || bad "stuck: the install waited $took s, not about 2"
[ ! -e "$work/running-s" ] || bad "stuck: the install ran without the lock"
if ! grep -q "held by pid $holder (flock $lock" "$work/stuck.log" || ! grep -q "kill $holder" "$work/stuck.log"; then
    bad "stuck: the install did not name the lock's holder (pid $holder) and what to do"
    cat "$work/stuck.log"
fi
[ "$(state)" = "$before" ] || bad "stuck: policy-rc.d is now $(state), was $before"
kill -- "-$holder"
wait "$holder" 2>/dev/null || true

left=$(find "$TMPDIR" -mindepth 1 -printf '%f ')
[ -z "$left" ] || bad "the installs left ${left}in the temporary folder"
[ "$fail" -eq 0 ] && echo "OK: guarded installs put the machine's policy-rc.d back, refuse no one else and take turns"
exit "$fail"
