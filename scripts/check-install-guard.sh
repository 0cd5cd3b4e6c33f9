#!/bin/sh
# Installs (scripts/lib/install.sh) leave the machine's policy-rc.d as they found it and wait
# for one another: two guarded installs that overlap (the second waits for the first), an
# install killed outright (its guard is put back by the next install, or by need_packages,
# which also disable at boot what the killed install enabled), two need_packages started
# together (the second waits, its package lists' refresh included, rather than failing on
# apt's lock), and a need_packages after an install cut short (it finishes dpkg's
# interrupted work first, under the guard). Each case starts with a policy-rc.d of the
# machine's (a file with its own mode and no end of line, a link) or none, and checks that
# every start asked for while a stand-in ran, at its start and at its end, was refused and
# that the same file, link or nothing is there at the end, and nothing in the temporary
# folder. For a user whose sudo asks no password, need_packages puts a guard left behind
# back; where sudo asks one, it says the command that does, and that command does.
# Then what counts as cut short: dpkg's journal, or a package half installed, unpacked, half
# configured, awaiting triggers or with triggers pending, is finished and then installed with
# --fix-broken; a healthy database that `dpkg --audit` still lists a package of (one without
# its md5sums file) is left alone. Then another package manager that holds dpkg's lock (as
# apt holds it), with dpkg's database healthy or a package of its own half unpacked: an
# install waits for it, saying so once and naming it, finishes nothing of its, and leaves its
# service free to start and enabled at boot; one that starts while an install is guarded
# meets no guard; one that holds the lock for good stops the install after the time set,
# and TERM ends the wait at once. Then the lock of the installs: a user's install holds it
# through sudo and lets go when killed outright; another account cannot open it, and holds
# nothing up by locking the folders the installs use; an install that holds it for good keeps
# the next one waiting a bounded time, which then stops naming it. Last, a policy-rc.d of
# the machine's that a user cannot read gives that user's commands no error.
# apt, dpkg, dpkg-query, sudo and (for the user) id are stand-ins; apt and dpkg take dpkg's
# locks as they do (fcntl locks, held by a Python helper), and apt runs its hooks; dpkg's
# database is one of the check's own, read by the real dpkg-query. It all runs in a mount
# namespace of its own (scripts/lib/mount-ns.sh), where /usr/sbin, /run, the boot links and
# dpkg's database are folders of its own: the machine's own are not touched, and installs
# running beside the check do not meet it.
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
    [ ! -d "$d" ] || mount -t tmpfs -o mode=0755 none "$d"
done
# A lock never let go fails its case in half a minute, not an hour.
export BRIX_INSTALL_WAIT=30
. "$here/scripts/lib/install.sh"
policy=/usr/sbin/policy-rc.d
lock=$_install_lock_file
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# Services enabled at boot before any case, in systemd's way and the init scripts': they stay.
mkdir -p /etc/systemd/system/multi-user.target.wants
ln -s /lib/systemd/system/brix-before.service /etc/systemd/system/multi-user.target.wants/
ln -s ../init.d/brix-before /etc/rc2.d/S01brix-before
# enabled <service>: whether it is enabled at boot, both ways.
enabled() {
    [ -L "/etc/systemd/system/multi-user.target.wants/$1.service" ] && [ -L "/etc/rc2.d/S01$1" ]
}

# dpkg's database, healthy: dpkg and a package without its md5sums file installed (which
# `dpkg --audit` lists); with <package> <state> [<field>], one more in that state.
dpkg_db() {
    # Its locks stay: a stand-in holding them must go on holding them.
    find /var/lib/dpkg -mindepth 1 -maxdepth 1 ! -name 'lock*' -exec rm -rf {} +
    mkdir /var/lib/dpkg/info /var/lib/dpkg/updates /var/lib/dpkg/triggers
    : >/var/lib/dpkg/available
    {
        for p in dpkg brix-no-md5sums "${1:-}"; do
            [ -n "$p" ] || continue
            echo "Package: $p"
            if [ "$p" = "${1:-}" ]; then
                echo "Status: $2"
                [ -z "${3:-}" ] || echo "$3"
            else
                echo "Status: install ok installed"
            fi
            printf 'Maintainer: Nobody <nobody@example.invalid>\nArchitecture: all\nVersion: 1.0\n'
            printf 'Description: a package of the check'"'"'s own database\n\n'
            echo "/usr/share/doc/$p" >"/var/lib/dpkg/info/$p.list"
        done
    } >/var/lib/dpkg/status
    echo "/usr/share/doc/dpkg" >/var/lib/dpkg/info/dpkg.md5sums
}
dpkg_db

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
if [ -n "${4:-}" ]; then
    ln -s "/lib/systemd/system/$4.service" /etc/systemd/system/multi-user.target.wants/
    ln -s "../init.d/$4" "/etc/rc2.d/S01$4"
fi
echo $$ >"$1/running-$2"
sleep "$3"
/usr/sbin/policy-rc.d inn2 start; echo $? >>"$1/answers"
EOF
chmod 755 "$work/apt"

# Stand-ins for apt-get, dpkg and dpkg-query, first on PATH where a case puts them: apt's own
# lock (a second apt at the same time fails at once, as apt does); every call's words noted;
# an install takes dpkg's locks as apt does (waiting for them as long as DPkg::Lock::Timeout
# says) and holds them while it runs its hooks (DPkg::Pre-Invoke, DPkg::Post-Invoke) around
# its work: refused while dpkg's journal holds work (as apt refuses it), and otherwise asking
# policy-rc.d at its start and end as the stand-in above, then noting the packages installed;
# `dpkg --configure -a` takes dpkg's locks as dpkg does (failing at once where another holds
# them; the front one not when its front end says it holds it, DPKG_FRONTEND_LOCKED), asks
# too, then leaves the database healthy; `dpkg --audit` and a listing of dpkg-query's the
# real ones, on the check's database; the state of a package named the one noted.
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
exec 8>"\$STANDIN/apt.lock"
flock -n 8 || { echo "E: Could not get lock /var/lib/apt/lists/lock (stand-in)" >&2; exit 100; }
echo "\$*" >>"\$STANDIN/apt-words"
[ "\$1" = install ] || { sleep 0.5; exit 0; }
pre="" post="" wait=0
for o; do
    case \$o in
    DPkg::Pre-Invoke::=*) pre=\${o#*=} ;;
    DPkg::Post-Invoke::=*) post=\${o#*=} ;;
    DPkg::Lock::Timeout=*) wait=\${o#*=} ;;
    esac
done
exec "$work/dpkg-lock" "\$wait" "$work/apt-install" "\$pre" "\$post" "\$@"
EOF
cat >"$work/apt-install" <<'EOF'
#!/bin/sh
pre=$1 post=$2
shift 2
if [ -n "$(ls -A /var/lib/dpkg/updates)" ]; then
    echo "E: dpkg was interrupted, you must manually run 'dpkg --configure -a' to correct the problem." >&2
    exit 100
fi
sh -c "$pre" || exit 100
/usr/sbin/policy-rc.d inn2 start; echo $? >>"$STANDIN/answers"
sleep 0.5
for p in "$@"; do case $p in -* | install | *::*) ;; *) echo "$p" >>"$STANDIN/installed" ;; esac; done
/usr/sbin/policy-rc.d inn2 start; echo $? >>"$STANDIN/answers"
sh -c "$post"
EOF
cat >"$work/dpkg-configure" <<EOF
#!/bin/sh
/usr/sbin/policy-rc.d inn2 start; echo \$? >>"\$STANDIN/answers"
rm -f /var/lib/dpkg/updates/*
sh -c '. "$work/dpkg-db"; dpkg_db'
echo configured >>"\$STANDIN/configured"
EOF
cat >"$work/bin/dpkg" <<EOF
#!/bin/sh
case "\$*" in
--audit) exec $real_dpkg --audit ;;
*"--configure -a"*) exec "$work/dpkg-lock" \${DPKG_FRONTEND_LOCKED:+--inner} 0 "$work/dpkg-configure" ;;
*) exit 2 ;;
esac
EOF
cat >"$work/bin/dpkg-query" <<EOF
#!/bin/sh
for p; do :; done
case \$p in -*) exec $real_dpkg_query "\$@" ;; esac
grep -qx "\$p" "\$STANDIN/installed" 2>/dev/null || exit 1
printf 'install ok installed'
EOF
chmod 755 "$work/bin/apt-get" "$work/apt-install" "$work/dpkg-configure" "$work/bin/dpkg" "$work/bin/dpkg-query"
# dpkg_db, for the stand-in dpkg.
{ echo "set -e"; sed -n '/^dpkg_db() {/,/^}/p' "$0"; } >"$work/dpkg-db"
export STANDIN="$work/standin"
mkdir "$STANDIN"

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
    if [ -n "${3:-}" ]; then
        (unset BRIX_APT_STAMP; STANDIN_SUDO=$3 PATH="$work/user-bin:$work/bin:$PATH" need_packages "$2" \
            >"$work/$1.log" 2>&1) || st=$?
    else
        (unset BRIX_APT_STAMP; PATH="$work/bin:$PATH" need_packages "$2" >"$work/$1.log" 2>&1) || st=$?
    fi
    echo "$st" >"$work/$1.status"
}

# What is at policy-rc.d: "none", "link <target>" or "<mode> <checksum>".
state() {
    if [ -L "$policy" ]; then echo "link $(readlink "$policy")"
    elif [ -e "$policy" ]; then echo "$(stat -c %a "$policy") $(cksum <"$policy")"
    else echo none
    fi
}

# Sets the machine's own policy-rc.d for case $1.
machine_own() {
    rm -f "$policy"
    case $1 in
    file) printf '#!/bin/sh\n# the machine'"'"'s own\nexit 0' >"$policy"; chmod 750 "$policy" ;;
    link) echo 'exit 0' >"$work/target"; ln -s "$work/target" "$policy" ;;
    none) ;;
    esac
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

# Leaves the guard of an install killed outright (as the user when $1 is "user") once it has
# enabled brix-killed at boot; it names the case in $2 for a failure. The install and what
# runs it as root (in a session of its own for a user, as sudo puts it) are killed; for a
# user, the root side of the lock of the installs is left to end by itself.
killed_install() {
    rm -f "$work"/answers "$work"/running-*
    if [ "$1" = user ]; then
        # shellcheck disable=SC2016 # expanded by the install's shell
        STANDIN_SUDO=nopasswd PATH="$work/user-bin:$work/bin:$PATH" setsid sh -c \
            '. "$1/scripts/lib/install.sh"; install_guarded "$2/apt" "$2" k 60 brix-killed' sh "$here" "$work" \
            >/dev/null 2>&1 &
    else
        # shellcheck disable=SC2016 # expanded by the install's shell
        setsid sh -c '. "$1/scripts/lib/install.sh"; install_guarded "$2/apt" "$2" k 60 brix-killed' sh "$here" \
            "$work" >/dev/null 2>&1 &
    fi
    killed=$!
    if await "$work/running-k"; then
        # Its process group: the third field after the command's name in /proc/<pid>/stat.
        root_side=$(sed 's/.*) //' "/proc/$(cat "$work/running-k")/stat" | cut -d' ' -f3)
        kill -KILL "-$killed" "-$root_side"
    else
        bad "$2: the install to kill did not start"
        kill -KILL "-$killed"
    fi
    wait "$killed" 2>/dev/null || true
    [ "$(state)" != "$before" ] || bad "$2: the killed install left no guard (the check is void)"
    enabled brix-killed || bad "$2: the killed install enabled nothing (the check is void)"
}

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
    # machine's own back.
    for next in install need_packages user-need_packages; do
        killed_install root "$own, killed then $next"
        case $next in
        install) (install_guarded "$work/apt" "$work" n 0 >/dev/null) ;;
        need_packages) echo dpkg >"$STANDIN/installed"; need_with_standins n dpkg ;;
        user-need_packages) echo dpkg >"$STANDIN/installed"; need_with_standins n dpkg nopasswd ;;
        esac
        [ "$(state)" = "$before" ] || bad "$own, killed then $next: policy-rc.d is now $(state), was $before"
        ! enabled brix-killed || bad "$own, killed then $next: what the killed install enabled at boot stays enabled"
        enabled brix-before || bad "$own, killed then $next: a service enabled before was disabled"
        [ "$next" != install ] || all_refused 3 || bad "$own, killed then $next: a start was not refused"
        [ "$next" != user-need_packages ] || grep -q "is replaced by the file it kept" "$work/n.log" ||
            bad "$own, killed then $next: it did not say that it put the guard back"
    done
    # Where the user's sudo asks a password, need_packages with nothing to install says so,
    # and the command it gives puts the machine's own back.
    killed_install root "$own, killed then need_packages, sudo with a password"
    need_with_standins p dpkg password
    fix=$(sed -n 's/^    sudo /sudo /p' "$work/p.log")
    if [ -z "$fix" ]; then
        bad "$own, sudo with a password: need_packages did not say how to put the guard back"
        cat "$work/p.log"
    else
        STANDIN_SUDO=nopasswd PATH="$work/user-bin:$PATH" sh -c "$fix" ||
            bad "$own, sudo with a password: the command given failed: $fix"
        [ "$(state)" = "$before" ] ||
            bad "$own, sudo with a password: after the command given ($fix), policy-rc.d is $(state), was $before"
    fi
    # That command puts back what the guard replaced, not what the killed install enabled.
    rm -f /etc/systemd/system/multi-user.target.wants/brix-killed.service /etc/rc2.d/S01brix-killed
    [ "$own" != link ] || [ "$(cat "$work/target")" = "$target_before" ] ||
        bad "$own, killed: the file the link points to was written"

    # Two need_packages started together: the second waits for the first, whose lists'
    # refresh or install holds apt's lock, and installs after it.
    rm -rf "$STANDIN"
    mkdir "$STANDIN"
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
    rm -rf "$STANDIN"
    mkdir "$STANDIN"
    : >/var/lib/dpkg/updates/0000
    need_with_standins e pkg-e
    [ "$(cat "$work/e.status")" = 0 ] || { bad "$own, cut short: need_packages failed"; cat "$work/e.log"; }
    [ -s "$STANDIN/configured" ] || bad "$own, cut short: dpkg's interrupted work was not finished"
    grep -qx pkg-e "$STANDIN/installed" 2>/dev/null || bad "$own, cut short: pkg-e was not installed"
    all_refused 3 "$STANDIN/answers" || bad "$own, cut short: a start was not refused: $(answers "$STANDIN/answers")"
    [ "$(state)" = "$before" ] || bad "$own, cut short: policy-rc.d is now $(state), was $before"
    rm -f /var/lib/dpkg/updates/0000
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
    rm -rf "$STANDIN"
    mkdir "$STANDIN"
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
    sh -c '. "$work/dpkg-db"; dpkg_db brix-foreign "install reinstreq half-installed"'
    : >/var/lib/dpkg/updates/0001
fi
: >"$work/foreign-holds"
while [ -d "$work" ] && [ ! -e "$work/release" ]; do sleep 0.05; done
/usr/sbin/policy-rc.d foreign-demo start; echo \$? >>"$work/foreign-answers"
rm -f /var/lib/dpkg/updates/*
sh -c '. "$work/dpkg-db"; dpkg_db'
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
# What the other package manager met, for the case $1: its starts free (none refused by a
# guard of ours), its service still enabled at boot, and, when the install waited for it,
# the install saying so once and naming it, with the log $2.
foreign_untouched() {
    [ "$(grep -c . "$work/foreign-answers" 2>/dev/null)" = 2 ] || bad "$1: the other package manager did not run"
    ! grep -qx 101 "$work/foreign-answers" || bad "$1: a start of the other package manager was refused by the guard"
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
    rm -rf "$STANDIN"
    mkdir "$STANDIN"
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
rm -rf "$STANDIN"
mkdir "$STANDIN"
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

# One that holds the lock for good: the install waits the time set (here 2 s), then stops
# naming it, having installed and finished nothing; TERM to a waiting install ends it at once.
rm -rf "$STANDIN"
mkdir "$STANDIN"
foreign 0
await "$work/foreign-holds" || bad "held for good: the stand-in did not take dpkg's lock"
start=$(date +%s)
(_install_wait=2; need_with_standins s pkg-s)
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
! grep -q "^install" "$STANDIN/apt-words" 2>/dev/null || bad "stopped: apt was asked to install"
: >"$work/release"
wait "$foreign" || true
foreign_untouched "held for good"
[ "$(state)" = "$before" ] || bad "held for good: policy-rc.d is now $(state), was $before"

# The lock of the installs. A user's install takes it through sudo: a root install started
# while it runs waits for it, naming its holder; killed outright, it lets go (its root side
# ends with the user's processes), and the next install, not kept waiting, puts the
# machine's own back.
rm -rf "$STANDIN"
mkdir "$STANDIN"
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
[ "$(state)" = "$before" ] || bad "user's install killed: policy-rc.d is now $(state), was $before"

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
(_install_wait=2; install_guarded "$work/apt" "$work" s 0 >"$work/stuck.log" 2>&1) || st=$?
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
[ "$fail" -eq 0 ] && echo "OK: guarded installs put the machine's policy-rc.d back and take turns"
exit "$fail"
