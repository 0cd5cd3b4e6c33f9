#!/bin/sh
# Installs (scripts/lib/install.sh) leave the machine's policy-rc.d as they found it and wait
# for one another: two guarded installs that overlap (the second waits for the first), an
# install killed outright (its guard is put back by the next install, or by need_packages as
# root), two need_packages started together (the second waits, its package lists' refresh
# included, rather than failing on apt's lock), and a need_packages after an install cut short
# (it finishes dpkg's interrupted work first, under the guard). Each case starts with a
# policy-rc.d of the machine's (a file with its own mode and no end of line, a link) or none,
# and checks that every start asked for while a stand-in ran, at its start and at its end,
# was refused and that the same file, link or nothing is there at the end, and nothing in the
# temporary folder. apt, dpkg and dpkg-query are stand-ins that sleep; it all runs in a mount
# namespace of its own (scripts/lib/mount-ns.sh), where /usr/sbin, the boot links and dpkg's
# journal are empty folders: the machine's own are not touched, and installs running beside
# the check do not meet it.
# Needs root, or a user namespace; where neither serves it says so, NOT RUN, and exits with
# 77. Exits non-zero on a fault.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != inside ]; then
    . "$here/scripts/lib/mount-ns.sh"
    if [ "$(id -u)" -eq 0 ]; then
        # shellcheck disable=SC2086 # the words that make the namespace
        if ns=$(private_mounts); then exec $ns sh "$0" inside; fi
        echo "check-install-guard: NOT RUN: $ns."
        exit 77
    fi
    if unshare --user --map-root-user --mount true 2>/dev/null; then
        exec unshare --user --map-root-user --mount --propagation private sh "$0" inside
    fi
    echo "check-install-guard: NOT RUN: not root, and no user namespace can be made here."
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
for d in /usr/sbin /etc/systemd/system /etc/rc2.d /etc/rc3.d /etc/rc4.d /etc/rc5.d /var/lib/dpkg/updates; do
    [ ! -d "$d" ] || mount -t tmpfs -o mode=0755 none "$d"
done
. "$here/scripts/lib/install.sh"
policy=/usr/sbin/policy-rc.d
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# A stand-in for an install: notes what policy-rc.d answers for a start, says it runs,
# sleeps, and asks again at its end (a guard put back under it shows there).
cat >"$work/apt" <<'EOF'
#!/bin/sh
/usr/sbin/policy-rc.d inn2 start; echo $? >>"$1/answers"
: >"$1/running-$2"
sleep "$3"
/usr/sbin/policy-rc.d inn2 start; echo $? >>"$1/answers"
EOF
chmod 755 "$work/apt"

# Stand-ins for apt-get, dpkg and dpkg-query, first on PATH where a case puts them: apt's own
# lock (a second apt at the same time fails at once, as apt does); an install refused while
# dpkg's journal holds work (as apt refuses it), and otherwise asking policy-rc.d at its start
# and end as the stand-in above, then noting the packages installed; `dpkg --configure -a`
# asking too, then emptying the journal; `dpkg --audit` finding nothing.
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
exec 8>"$STANDIN/apt.lock"
flock -n 8 || { echo "E: Could not get lock /var/lib/apt/lists/lock (stand-in)" >&2; exit 100; }
case $1 in
update) sleep 0.5 ;;
install)
    if [ -n "$(ls -A /var/lib/dpkg/updates)" ]; then
        echo "E: dpkg was interrupted, you must manually run 'dpkg --configure -a' to correct the problem." >&2
        exit 100
    fi
    /usr/sbin/policy-rc.d inn2 start; echo $? >>"$STANDIN/answers"
    sleep 0.5
    for p in "$@"; do case $p in -* | install | Dpkg::*) ;; *) echo "$p" >>"$STANDIN/installed" ;; esac; done
    /usr/sbin/policy-rc.d inn2 start; echo $? >>"$STANDIN/answers" ;;
esac
EOF
cat >"$work/bin/dpkg" <<'EOF'
#!/bin/sh
case "$*" in
*--audit*) ;;
*"--configure -a"*)
    /usr/sbin/policy-rc.d inn2 start; echo $? >>"$STANDIN/answers"
    rm -f /var/lib/dpkg/updates/*
    echo configured >>"$STANDIN/configured" ;;
*) exit 2 ;;
esac
EOF
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
eval "p=\$$#"
grep -qx "$p" "$STANDIN/installed" 2>/dev/null || exit 1
printf 'install ok installed'
EOF
chmod 755 "$work/bin/apt-get" "$work/bin/dpkg" "$work/bin/dpkg-query"
export STANDIN="$work/standin"

# Runs need_packages $2 with the stand-ins, its output in $work/$1.log; notes its status in
# $work/$1.status.
need_with_standins() {
    st=0
    (unset BRIX_APT_STAMP; PATH="$work/bin:$PATH" need_packages "$2" >"$work/$1.log" 2>&1) || st=$?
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

    # An install killed outright leaves its guard; the next install, or need_packages as root,
    # puts the machine's own back.
    for next in install need_packages; do
        rm -f "$work"/answers "$work"/running-*
        # shellcheck disable=SC2016 # expanded by the install's shell
        setsid sh -c '. "$1/scripts/lib/install.sh"; install_guarded "$2/apt" "$2" k 60' sh "$here" "$work" \
            >/dev/null 2>&1 &
        killed=$!
        await "$work/running-k" || bad "$own: the install to kill did not start"
        kill -KILL "-$killed"
        wait "$killed" 2>/dev/null || true
        [ "$(state)" != "$before" ] || bad "$own: the killed install left no guard (the check is void)"
        case $next in
        install) (install_guarded "$work/apt" "$work" n 0 >/dev/null) ;;
        need_packages) need_packages dpkg >/dev/null ;;
        esac
        [ "$(state)" = "$before" ] || bad "$own, killed then $next: policy-rc.d is now $(state), was $before"
        [ "$next" != install ] || all_refused 3 || bad "$own, killed then $next: a start was not refused"
    done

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

left=$(find "$TMPDIR" -mindepth 1 -printf '%f ')
[ -z "$left" ] || bad "the installs left ${left}in the temporary folder"
[ "$fail" -eq 0 ] && echo "OK: guarded installs put the machine's policy-rc.d back"
exit "$fail"
