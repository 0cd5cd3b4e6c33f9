#!/bin/sh
# Installs (scripts/lib/install.sh) leave the machine's service policy as they found it, remove
# nothing, wait for one another and for another package manager, and finish what one cut short
# left. Every case checks that policy-rc.d is as it was, with nothing beside it, and that every
# service enabled at boot stays so.
# Two installs that overlap (the second waits for the first, naming it); two need_packages
# started together (the second waits, its package lists' refresh included, rather than failing
# on apt's lock); an install killed outright while apt unpacks, as root and as a user (the lock
# is let go, and the next install finishes what it left, also after another installer set up
# a service of its own meanwhile, which stays enabled). What counts as left unfinished: dpkg's
# journal (said as dpkg stopped in the middle of its work), or a package half installed,
# unpacked, half configured, awaiting triggers or with triggers pending (each named with its
# state), finished and then installed with --fix-broken; a healthy database that `dpkg --audit`
# still lists a package of (one without its md5sums file) is left alone. Another package
# manager that holds dpkg's lock, with dpkg's database healthy or a package of its own half
# unpacked: an install waits for it, saying so once and naming it, and finishes nothing of
# its; one that holds it for good stops the install after the time set, and TERM ends the wait
# at once. A BRIX_INSTALL_WAIT that is no whole number of seconds is said, naming it, before
# anything is done. The lock of the installs: a user's install holds it through sudo and lets
# go when killed outright; another account cannot open it, and holds nothing up by locking the
# folders the installs use; an install that holds it for good keeps the next one waiting a
# bounded time, which then stops naming it.
# No package removed: apt is always told to remove nothing, and where it would remove one (a
# conflict) the install says so, naming it, and installs nothing; libcurl's headers are taken
# of the flavour the machine has, held at its version or not (scripts/install-deps.sh).
# A guard an earlier version of these scripts left in place of policy-rc.d (each of the forms
# it had, over a policy-rc.d of the machine's that is a file with its own mode and no end of
# line, a link, or none; one removed by someone since; a copy beside another policy-rc.d; what
# was half written): the policy-rc.d of the machine is back as it was, nothing beside it,
# nothing disabled, said in a line, once; for a user whose sudo asks a password, an install
# puts it back once it has the password, and with nothing to install it is said how. Last, a
# policy-rc.d of the machine's that a user cannot read gives that user's commands no error.
# apt, dpkg, dpkg-query, sudo and (for the user) id are stand-ins; apt and dpkg take dpkg's
# locks as they do (fcntl locks, held by a Python helper), and packages of the check's own
# (a systemd unit and an init script, a set-up that enables them) go into dpkg's database, one
# of the check's own, read by the real dpkg-query. It all runs in a mount namespace of its own
# (scripts/lib/mount-ns.sh), where /usr/sbin, /run, the boot links and dpkg's database are
# folders of its own: the machine's own are not touched, and installs running beside the check
# do not meet it.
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
        echo "check-installs: NOT RUN: $ns."
        exit 77
    fi
    if unshare --user --map-root-user --mount true 2>/dev/null; then
        exec unshare --user --map-root-user --mount --propagation private sh "$0" inside userns
    fi
    echo "check-installs: NOT RUN: not root, and no user namespace can be made here."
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
kept=$_install_kept mark=$_install_mark lock=$_install_lock_file
fail=0
bad() { echo "FAIL: $*"; fail=1; }
export CHECK_WORK="$work"

# The packages of the check's own: pkgs/<name>/files, what it installs; pkgs/<name>/postinst,
# its set-up, which enables its service at boot as a package's does (a link in
# multi-user.target.wants, an init script's start link); pkgs/<name>/depends, what apt
# installs with it. package <name>: one that installs a unit and an init script of its name.
package() {
    mkdir -p "$work/pkgs/$1"
    printf '/lib/systemd/system/%s.service\n/etc/init.d/%s\n/usr/share/doc/%s\n' "$1" "$1" "$1" >"$work/pkgs/$1/files"
    printf 'enable_service %s\n' "$1" >"$work/pkgs/$1/postinst"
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
# $CHECK_WORK/pkgs/<package>, if any), version 1.0.
db_set() {
    awk -v p="$1" 'BEGIN { RS = ""; ORS = "\n\n" } $2 != p' /var/lib/dpkg/status >/var/lib/dpkg/status.new
    {
        echo "Package: $1"
        echo "Status: $2"
        [ -z "${3:-}" ] || echo "$3"
        printf 'Maintainer: Nobody <nobody@example.invalid>\nArchitecture: all\nVersion: 1.0\n'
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
# enabled <service>: whether it is enabled at boot, both ways.
enabled() {
    [ -L "/etc/systemd/system/multi-user.target.wants/$1.service" ] && [ -n "$(find /etc/rc2.d -name "S[0-9][0-9]$1")" ]
}
# Every link that enables a service at boot, one a line.
boot_links() {
    find /etc/systemd/system /etc/rc2.d /etc/rc3.d /etc/rc4.d /etc/rc5.d -type l -printf '%p -> %l\n' | sort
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

# A stand-in for a step that installs (install_locked runs it under the locks): says it runs
# (its pid in $1/running-$2) and sleeps $3 seconds.
cat >"$work/apt" <<'EOF'
#!/bin/sh
echo $$ >"$1/running-$2"
sleep "$3"
EOF
chmod 755 "$work/apt"

# Stand-ins for apt-get, dpkg and dpkg-query, first on PATH where a case puts them: apt's own
# lock (a second apt at the same time fails at once, as apt does); every call's words noted;
# a simulation (-s) removes what STANDIN_REMOVES names, as apt says it ("Remv"); an install
# takes dpkg's locks as apt does (waiting for them as long as DPkg::Lock::Timeout says) and
# holds them while it works: refused while dpkg's journal holds work (as apt refuses it), and
# otherwise noting the packages installed, each after what it depends on; a package of the
# check's own goes into dpkg's database and is set up (with STANDIN_HOLD set, the install
# instead leaves the first one unpacked and dpkg's journal filled, as a kill while apt
# unpacks leaves them, and waits, its pid in $STANDIN/running, to be killed); `dpkg
# --configure -a` takes dpkg's locks as dpkg does (failing at once where another holds them;
# the front one not when its front end says it holds it, DPKG_FRONTEND_LOCKED), then leaves
# the database healthy; `dpkg --audit` and dpkg-query the real ones, on the check's database,
# but for the state of a package named, the one noted.
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
if [ "\$1" = -s ]; then
    for p in \${STANDIN_REMOVES:-}; do echo "Remv \$p [1.0]"; done
    exit 0
fi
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
packages=""
for o; do
    case $o in
    -* | install | *::* | *=*) ;;
    *)
        [ ! -e "$CHECK_WORK/pkgs/$o/depends" ] || packages="$packages $(cat "$CHECK_WORK/pkgs/$o/depends")"
        packages="$packages $o" ;;
    esac
done
if [ -n "$(ls -A /var/lib/dpkg/updates)" ]; then
    echo "E: dpkg was interrupted, you must manually run 'dpkg --configure -a' to correct the problem." >&2
    exit 100
fi
sleep 0.5
for p in $packages; do
    if [ -n "${STANDIN_HOLD:-}" ]; then
        db_set "$p" "install ok unpacked"
        : >/var/lib/dpkg/updates/0001
        echo $$ >"$STANDIN/running"
        sleep 60
    fi
    if [ -d "$CHECK_WORK/pkgs/$p" ]; then
        db_set "$p" "install ok installed"
        sh -c '. "$CHECK_WORK/db.sh"; . "$1"' sh "$CHECK_WORK/pkgs/$p/postinst"
    fi
    echo "$p" >>"$STANDIN/installed"
done
EOF
cat >"$work/dpkg-configure" <<'EOF'
#!/bin/sh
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
# shellcheck disable=SC2016 # dpkg-query's fields, as the install asks for them
cat >"$work/bin/dpkg-query" <<EOF
#!/bin/sh
if [ "\$1" != -W ] || [ "\$2" != '-f=\${Package} \${Status}\\n' ]; then exec $real_dpkg_query "\$@"; fi
shift 2
status=0
for p; do
    if grep -qx "\$p" "\$STANDIN/held" 2>/dev/null; then echo "\$p hold ok installed"
    elif grep -qx "\$p" "\$STANDIN/installed" 2>/dev/null; then echo "\$p install ok installed"
    else echo "dpkg-query: no packages found matching \$p" >&2; status=1
    fi
done
exit "\$status"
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
# (password), there is no terminal to ask on, and it fails as `sudo -n` does; "asks" is one
# where the user types it when asked: `sudo -n` fails, sudo runs the command.
mkdir "$work/user-bin"
cat >"$work/user-bin/id" <<'EOF'
#!/bin/sh
[ "$*" != -u ] || { echo 1000; exit 0; }
exec /usr/bin/id "$@"
EOF
cat >"$work/user-bin/sudo" <<EOF
#!/bin/sh
case \$STANDIN_SUDO:\$1 in
nopasswd:* | asks:[!-]*) ;;
*) echo "sudo: a password is required" >&2; exit 1 ;;
esac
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

# What is at policy-rc.d: "none", "link <target>" or "<mode> <owner> <checksum>"; and what
# else is in its folder (where a guard kept the machine's own).
state() {
    if [ -L "$policy" ]; then echo "link $(readlink "$policy")"
    elif [ -e "$policy" ]; then echo "$(stat -c '%a %U' "$policy") $(cksum <"$policy")"
    else echo none
    fi | tr '\n' ' '
    find /usr/sbin -mindepth 1 ! -name policy-rc.d -printf '%f ' 2>/dev/null
}

# Sets the machine's own policy-rc.d for case $1: a file with its own mode, answer and no end
# of line, a link, or none.
machine_own() {
    rm -f "$policy" "$policy.brix-guard" "$kept" "$kept.new"
    case $1 in
    file) printf '#!/bin/sh\n# the machine'"'"'s own\nexit 104' >"$policy"; chmod 750 "$policy" ;;
    link) echo 'exit 0' >"$work/target"; ln -s "$work/target" "$policy" ;;
    none) ;;
    esac
}

# Waits (up to 30 s) for the file $1.
await() {
    for _ in $(seq 1 600); do [ ! -e "$1" ] || return 0; sleep 0.05; done
    return 1
}

# untouched <case>: policy-rc.d as it was before the case ($before), nothing beside it, and
# the boot links as they were ($links).
untouched() {
    [ "$(state)" = "$before" ] || bad "$1: policy-rc.d is now $(state), was $before"
    [ "$(boot_links)" = "$links" ] || bad "$1: the boot links changed: $(boot_links | tr '\n' ' '), were $(echo "$links" | tr '\n' ' ')"
}

# Every apt-get install of the case told to remove nothing.
no_removal_asked() {
    if grep "^install" "$STANDIN/apt-words" 2>/dev/null | grep -qv -- "--no-remove"; then
        bad "$1: apt was not told to remove nothing: $(grep "^install" "$STANDIN/apt-words" | grep -v -- "--no-remove")"
    fi
}

package brix-killed
package brix-foreign
for own in file link none; do
    machine_own "$own"
    before=$(state)
    links=$(boot_links)
    target_before=$(cat "$work/target" 2>/dev/null || true)

    # Two installs, the second started while the first runs: the second waits for the first,
    # saying so.
    rm -f "$work"/running-*
    (install_locked "$work/apt" "$work" a 0.5 >/dev/null) &
    first=$!
    await "$work/running-a" || bad "$own: the first install did not start"
    (install_locked "$work/apt" "$work" b 0 >"$work/second.log") &
    second=$!
    wait "$first" "$second" || bad "$own, overlapping: an install failed"
    grep -q "waiting for it to end" "$work/second.log" ||
        bad "$own, overlapping: the second install did not wait for the first"
    untouched "$own, overlapping"

    # An install killed outright while apt unpacks (as root, and as a user whose sudo asks no
    # password): another installer then sets up a service of its own, as an admin would after
    # finishing what dpkg left; the next install finishes the rest, and that service stays
    # enabled.
    for who in root user; do
        name="$own, killed while apt unpacks ($who)"
        fresh_standin
        dpkg_db
        # shellcheck disable=SC2016 # expanded by the install's shell
        set -- '. "$1/scripts/lib/install.sh"; need_packages brix-killed'
        if [ "$who" = user ]; then
            STANDIN_HOLD=1 STANDIN_SUDO=nopasswd PATH="$work/user-bin:$work/bin:$PATH" setsid sh -c "$1" sh "$here" \
                >/dev/null 2>&1 &
        else
            STANDIN_HOLD=1 PATH="$work/bin:$PATH" setsid sh -c "$1" sh "$here" >/dev/null 2>&1 &
        fi
        killed=$!
        if await "$STANDIN/running"; then
            # Its process group: the third field after the command's name in /proc/<pid>/stat.
            root_side=$(sed 's/.*) //' "/proc/$(cat "$STANDIN/running")/stat" | cut -d' ' -f3)
            kill -KILL "-$killed" "-$root_side"
        else
            bad "$name: the install to kill did not start"
            kill -KILL "-$killed"
        fi
        wait "$killed" 2>/dev/null || true
        [ -n "$(ls -A /var/lib/dpkg/updates)" ] || bad "$name: the install left nothing unfinished (the case is void)"
        sh -c '. "$1/db.sh"; db_set brix-foreign "install ok installed"; enable_service brix-foreign' sh "$work"
        links=$(boot_links)
        start=$(date +%s)
        need_with_standins k brix-killed
        [ "$(cat "$work/k.status")" = 0 ] || { bad "$name: the next install failed"; cat "$work/k.log"; }
        [ $(($(date +%s) - start)) -lt 10 ] || bad "$name: the next install waited $(($(date +%s) - start)) s for the lock"
        [ -s "$STANDIN/configured" ] || bad "$name: what dpkg left was not finished"
        grep -q "^install .*--fix-broken" "$STANDIN/apt-words" 2>/dev/null ||
            bad "$name: apt was not asked to --fix-broken what dpkg left"
        grep -qx brix-killed "$STANDIN/installed" 2>/dev/null || bad "$name: brix-killed was not installed"
        no_removal_asked "$name"
        # What the package's own set-up enabled, as the package's.
        rm -f /etc/systemd/system/multi-user.target.wants/brix-killed.service /etc/rc2.d/S01brix-killed
        untouched "$name"
        rm -f /etc/systemd/system/multi-user.target.wants/brix-foreign.service /etc/rc2.d/S01brix-foreign
        links=$(boot_links)
    done
    [ "$own" != link ] || [ "$(cat "$work/target")" = "$target_before" ] ||
        bad "$own: the file the link points to was written"

    # Two need_packages started together: the second waits for the first, whose lists'
    # refresh or install holds apt's lock, and installs after it.
    fresh_standin
    dpkg_db
    need_with_standins c pkg-c &
    c=$!
    need_with_standins d pkg-d &
    d=$!
    wait "$c" "$d" || true
    for n in c d; do
        [ "$(cat "$work/$n.status")" = 0 ] || { bad "$own, together: need_packages pkg-$n failed"; cat "$work/$n.log"; }
        grep -qx "pkg-$n" "$STANDIN/installed" 2>/dev/null || bad "$own, together: pkg-$n was not installed"
    done
    no_removal_asked "$own, together"
    untouched "$own, together"
done

# Where apt would remove a package to install one asked for, the install says so, naming
# both, and installs nothing.
fresh_standin
STANDIN_REMOVES="brix-flavour-a brix-flavour-b" need_with_standins v brix-flavour-c
[ "$(cat "$work/v.status")" = 1 ] || bad "conflict: need_packages ended with $(cat "$work/v.status"), not 1"
grep -q "To install brix-flavour-c, apt would remove brix-flavour-a brix-flavour-b " "$work/v.log" ||
    { bad "conflict: the install did not say what apt would remove"; cat "$work/v.log"; }
! grep -q "^install" "$STANDIN/apt-words" 2>/dev/null || bad "conflict: apt was asked to install: $(cat "$STANDIN/apt-words")"

# libcurl's headers: the flavour the machine has is kept (none of the others asked for), also
# one held at its version (apt-mark hold), and OpenSSL's asked for only where there is none.
for flavour in libcurl4-gnutls-dev libcurl4-nss-dev libcurl4-openssl-dev held:libcurl4-gnutls-dev ""; do
    fresh_standin
    case $flavour in
    held:*) echo "${flavour#held:}" >"$STANDIN/held" ;;
    ?*) echo "$flavour" >"$STANDIN/installed" ;;
    esac
    st=0
    (unset BRIX_APT_STAMP; PATH="$work/bin:$PATH" bash "$here/scripts/install-deps.sh" run >"$work/curl.log" 2>&1) || st=$?
    [ "$st" = 0 ] || { bad "libcurl ${flavour:-none}: install-deps.sh run failed"; cat "$work/curl.log"; }
    asked=$(grep "^install" "$STANDIN/apt-words" | tr ' ' '\n' | grep "^libcurl" | tr '\n' ' ')
    want="libcurl4-openssl-dev "
    [ -z "$flavour" ] || want=""
    [ "$asked" = "$want" ] || bad "libcurl ${flavour:-none} installed: apt was asked for \"$asked\", not \"$want\""
done

# Left unfinished: what `dpkg --configure -a` finishes. Each such state is finished, said as
# it is (dpkg's journal: dpkg stopped in its work; a package: named with its state), and the
# install then asks apt to mend what that left (--fix-broken); a healthy database is left
# alone, however much `dpkg --audit` lists.
machine_own file
before=$(state)
dpkg_db
links=$(boot_links)
[ -n "$("$real_dpkg" --audit 2>/dev/null)" ] ||
    bad "left unfinished: dpkg --audit lists nothing in the check's database (the healthy case is void)"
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
    [ "$(cat "$work/f.status")" = 0 ] || { bad "left unfinished, $name: need_packages failed"; cat "$work/f.log"; }
    grep -qx pkg-f "$STANDIN/installed" 2>/dev/null || bad "left unfinished, $name: pkg-f was not installed"
    untouched "left unfinished, $name"
    no_removal_asked "left unfinished, $name"
    if [ "$name" = healthy ]; then
        [ ! -e "$STANDIN/configured" ] || bad "left unfinished, healthy: dpkg --configure -a ran on a healthy database"
        ! grep -q -- --fix-broken "$STANDIN/apt-words" || bad "left unfinished, healthy: apt was asked to --fix-broken"
        ! grep -q "dpkg" "$work/f.log" || { bad "left unfinished, healthy: something was said of dpkg"; cat "$work/f.log"; }
        continue
    fi
    [ -s "$STANDIN/configured" ] || bad "left unfinished, $name: dpkg's unfinished work was not finished"
    grep -q "^install .*--fix-broken" "$STANDIN/apt-words" ||
        bad "left unfinished, $name: apt was not asked to --fix-broken what dpkg left"
    case $name in
    journal) said="dpkg was stopped in the middle of its work" ;;
    *) said="Packages dpkg has not finished setting up: brix-$name ($(echo "$status" | sed 's/.*_//'))." ;;
    esac
    grep -qF "$said" "$work/f.log" || { bad "left unfinished, $name: it was not said as \"$said\""; cat "$work/f.log"; }
    ! grep -q "interrupted\|cut short" "$work/f.log" || [ "$name" = journal ] ||
        { bad "left unfinished, $name: a package left as it is was said as an install interrupted"; cat "$work/f.log"; }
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
# dpkg-lock, waiting up to $1 seconds for them). It enables its own service at boot; with $2
# "half" it leaves a package of its half unpacked and dpkg's journal filled meanwhile. It goes
# on once $work/release is there (or the check's folder is gone), leaves dpkg's database
# healthy, and ends.
cat >"$work/foreign" <<EOF
#!/bin/sh
ln -s /lib/systemd/system/foreign-demo.service /etc/systemd/system/multi-user.target.wants/
if [ "\$1" = half ]; then
    sh -c '. "$work/db.sh"; dpkg_db brix-foreign "install reinstreq half-installed"'
    : >/var/lib/dpkg/updates/0001
fi
: >"$work/foreign-holds"
while [ -d "$work" ] && [ ! -e "$work/release" ]; do sleep 0.05; done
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
# What the other package manager met, for the case $1: its service still enabled at boot,
# and, when the install waited for it, the install saying so once and naming it, with the
# log $2.
foreign_untouched() {
    [ -L /etc/systemd/system/multi-user.target.wants/foreign-demo.service ] ||
        bad "$1: the service the other package manager enabled was disabled at boot"
    [ -n "${2:-}" ] || return 0
    if [ "$(grep -c "Another package manager is at work: pid $foreign (" "$2")" != 1 ]; then
        bad "$1: the install did not say once that it waits for the other package manager (pid $foreign)"
        cat "$2"
    fi
}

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
    ! grep -q "finished first" "$work/w.log" || bad "$name: the other's install was taken for one left unfinished"
    foreign_untouched "$name" "$work/w.log"
    [ "$(state)" = "$before" ] || bad "$name: policy-rc.d is now $(state), was $before"
done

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
[ "$(grep -c "The install was stopped (SIGTERM)" "$work/t.log")" = 1 ] ||
    { bad "stopped: the install did not say once that it was stopped"; cat "$work/t.log"; }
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
# while it runs waits for it, naming its holder.
fresh_standin
rm -f "$work"/running-*
(STANDIN_SUDO=nopasswd PATH="$work/user-bin:$work/bin:$PATH" install_locked "$work/apt" "$work" u 1 >"$work/user.log" 2>&1) &
first=$!
await "$work/running-u" || bad "user's install: it did not start"
(install_locked "$work/apt" "$work" r 0 >"$work/root.log" 2>&1) &
second=$!
wait "$first" "$second" || { bad "user's install then root's: an install failed"; cat "$work/user.log" "$work/root.log"; }
grep -q "waiting for it to end.*held by pid [0-9]" "$work/root.log" ||
    { bad "user's install then root's: root's did not wait for the user's, naming it"; cat "$work/root.log"; }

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
    (install_locked "$work/apt" "$work" o 0 >"$work/nobody.log" 2>&1) || bad "lock: an install beside nobody's locks failed"
    if grep -q "waiting" "$work/nobody.log" || [ $(($(date +%s) - start)) -ge 10 ]; then
        bad "lock: nobody's locks kept an install waiting"
        cat "$work/nobody.log"
    fi
    kill -- "-$nobody"
    wait "$nobody" 2>/dev/null || true

    # A policy-rc.d of the machine's that another account cannot read (mode 0750) is no guard
    # of an earlier version: that account's install command reads nothing of it, and says
    # nothing.
    machine_own file
    # The library comes on nobody's input: a clone in a private folder is out of its reach.
    said=$({ cat "$here/scripts/lib/install.sh"; echo "need_packages dpkg"; } |
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- sh -s 2>&1) ||
        bad "unreadable policy-rc.d: need_packages failed: $said"
    [ -z "$said" ] || bad "unreadable policy-rc.d: need_packages said: $said"
else
    echo "check-installs, the lock and another account: NOT RUN: not root (a user namespace has no other account)."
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
(export BRIX_INSTALL_WAIT=2; install_locked "$work/apt" "$work" s 0 >"$work/stuck.log" 2>&1) || st=$?
took=$(($(date +%s) - start))
[ "$st" -ne 0 ] || bad "stuck: the install ended well with the lock held by another"
[ "$took" -lt 30 ] || bad "stuck: the install waited $took s, not about 2"
[ ! -e "$work/running-s" ] || bad "stuck: the install ran without the lock"
if ! grep -q "held by pid $holder (flock $lock" "$work/stuck.log" || ! grep -q "kill $holder" "$work/stuck.log"; then
    bad "stuck: the install did not name the lock's holder (pid $holder) and what to do"
    cat "$work/stuck.log"
fi
kill -- "-$holder"
wait "$holder" 2>/dev/null || true

# A guard an earlier version of these scripts left. guard <form> <own>: what a stopped install
# of that version left over the machine's own policy-rc.d of case <own> (machine_own), as it
# wrote it: "kept" (the last form: the machine's own kept beside it as a hard link, the
# packages of its install noted), "carried" (before: the machine's own carried in the guard,
# and the boot links before the install noted), "carried-bare" (the first form, without boot
# links), "removed" (a guard of the last form that someone removed since), "other" (the same,
# and another policy-rc.d put there since), "half" (a guard of the last form stopped before it
# took the place of the machine's own: the guard written beside it, the machine's own with a
# second name, a copy of it being made).
guard() {
    rm -f "$policy.brix-guard" "$kept.new"
    case $1 in
    kept | removed | other | half)
        rm -f "$kept"
        if [ -e "$policy" ] || [ -L "$policy" ]; then ln -P "$policy" "$kept"; fi
        {
            printf '#!/bin/sh\n%s\n' "$mark"
            echo "# Refuses service starts to the install below; every other caller gets the answer of"
            echo "# the policy-rc.d of the machine, kept beside it (where there is none: allowed)."
            # shellcheck disable=SC2016 # the guard's own words
            echo '[ "${BRIX_INSTALL_GUARD:-}" != 0123456789abcdef ] || exit 101'
            printf '[ -x %s ] || exit 0\nexec %s "$@"\n' "$kept" "$kept"
            printf '# install: 0123456789abcdef\n# packages: brix-killed\n'
        } >"$policy.brix-guard"
        chmod 755 "$policy.brix-guard"
        [ "$1" = half ] || mv -fT "$policy.brix-guard" "$policy"
        case $1 in
        half) echo "exit 0" >"$kept.new" ;;
        removed) rm -f "$policy" ;;
        other) printf '#!/bin/sh\nexit 0\n' >"$policy"; chmod 755 "$policy" ;;
        esac ;;
    carried | carried-bare)
        {
            printf '#!/bin/sh\n%s\nexit 101\n' "$mark"
            if [ -L "$policy" ]; then
                printf '# link %s\n' "$(readlink "$policy")"
            elif [ -e "$policy" ]; then
                printf '# mode %s\n' "$(stat -c %a "$policy")"
                base64 "$policy" | sed 's/^/# /'
            else
                echo "# none"
            fi
            if [ "$1" = carried ]; then
                echo "# boot links before the install:"
                find /etc/systemd/system /etc/rc2.d -type l | sed 's/^/# /'
            fi
        } >"$work/guard"
        rm -f "$policy"
        cp "$work/guard" "$policy"
        chmod 755 "$policy" ;;
    esac
}

# After the install, a policy-rc.d of the machine's own, as it was before the guard of case
# <form> (for "other", the one put there since, the kept copy beside it), its boot links as
# they were (the service of the package the guard noted stays enabled), and said once: a line,
# and nothing at the next install. $1: the case's name, $2 its log.
guard_gone() {
    if [ "$form" = other ]; then
        [ "$(state)" = "$other_state" ] || bad "$1: policy-rc.d is now $(state), was $other_state"
        grep -q "policy-rc.d.brix-kept is the policy-rc.d this machine had" "$2" ||
            { bad "$1: it did not say that it left the kept copy beside another one"; cat "$2"; }
        return 0
    fi
    [ "$(state)" = "$before" ] || bad "$1: policy-rc.d is now $(state), was $before"
    [ "$(boot_links)" = "$links" ] || bad "$1: the boot links changed: $(boot_links | tr '\n' ' '), were $(echo "$links" | tr '\n' ' ')"
    enabled brix-killed || bad "$1: the service of the package the guard noted was disabled at boot"
    case $form in half) want=0 ;; *) want=1 ;; esac
    [ "$(grep -c "policy-rc.d" "$2")" = "$want" ] || { bad "$1: it did not say $want line of it"; cat "$2"; }
    echo dpkg >"$STANDIN/installed"
    need_with_standins again dpkg
    [ ! -s "$work/again.log" ] || { bad "$1: the next install said: $(cat "$work/again.log")"; }
}

# The package the guard notes is installed, its service enabled at boot.
db_set brix-killed "install ok installed"
enable_service brix-killed
for own in file link none; do
    for form in kept carried carried-bare removed other half; do
        name="guard left ($form) over $own"
        # Over none, a guard removed leaves nothing, and another policy-rc.d has no copy beside it.
        case $form:$own in removed:none | other:none) continue ;; esac
        machine_own "$own"
        before=$(state)
        links=$(boot_links)
        guard "$form" "$own"
        other_state=$(state)
        [ "$(state)" != "$before" ] || bad "$name: no guard was left (the case is void)"
        fresh_standin
        echo dpkg >"$STANDIN/installed"
        need_with_standins g dpkg
        [ "$(cat "$work/g.status")" = 0 ] || { bad "$name: need_packages failed"; cat "$work/g.log"; }
        guard_gone "$name" "$work/g.log"
        rm -f "$kept"
    done
done

# For a user: where sudo asks no password, need_packages puts it back; where it asks one and
# there is nothing to install, nothing changes and it is said how; where it asks one and
# there is something to install, the install puts it back once it has the password.
form=kept
for sudo in nopasswd password asks; do
    name="guard left, user's sudo $sudo"
    machine_own file
    before=$(state)
    links=$(boot_links)
    guard kept file
    left=$(state)
    fresh_standin
    echo dpkg >"$STANDIN/installed"
    packages=dpkg
    [ "$sudo" != asks ] || packages=pkg-g
    need_with_standins g "$packages" "$sudo"
    [ "$(cat "$work/g.status")" = 0 ] || { bad "$name: need_packages failed"; cat "$work/g.log"; }
    if [ "$sudo" = password ]; then
        [ "$(state)" = "$left" ] || bad "$name: the guard was changed: $(state)"
        grep -q "left its guard in $policy.*sudo -v" "$work/g.log" || { bad "$name: it did not say how"; cat "$work/g.log"; }
        need_with_standins g dpkg nopasswd
    fi
    [ "$sudo" != asks ] || grep -qx pkg-g "$STANDIN/installed" || bad "$name: pkg-g was not installed"
    [ "$(state)" = "$before" ] || bad "$name: policy-rc.d is now $(state), was $before"
    [ "$(boot_links)" = "$links" ] || bad "$name: the boot links changed"
done

left=$(find "$TMPDIR" -mindepth 1 -printf '%f ')
[ -z "$left" ] || bad "the installs left ${left}in the temporary folder"
[ "$fail" -eq 0 ] && echo "OK: installs leave the machine's service policy alone, remove nothing and take turns"
exit "$fail"
