#!/bin/sh
# Guarded installs (scripts/lib/install.sh) leave the machine's policy-rc.d as they found it:
# two installs that overlap (the second waits for the first), and an install killed outright
# (its guard is put back by the next install, or by need_packages as root). Each case starts
# with a policy-rc.d of the machine's (a file with its own mode and no end of line, a link)
# or none, and checks that every install ran with services refused and that the same file,
# link or nothing is there at the end, and nothing in the temporary folder. The installs are
# stand-ins that sleep; it all runs in
# a mount namespace of its own, where /usr/sbin and the boot links are empty folders: the
# machine's own are not touched, and installs running beside the check do not meet it.
# Needs root or a user namespace; skipped otherwise. Exits non-zero on a fault.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != inside ]; then
    if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
        exec unshare --mount --propagation private sh "$0" inside
    elif unshare --user --map-root-user --mount true 2>/dev/null; then
        exec unshare --user --map-root-user --mount --propagation private sh "$0" inside
    fi
    echo "check-install-guard: skipped (no mount namespace can be made here)"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
for d in /usr/sbin /etc/systemd/system /etc/rc2.d /etc/rc3.d /etc/rc4.d /etc/rc5.d; do
    [ ! -d "$d" ] || mount -t tmpfs -o mode=0755 none "$d"
done
. "$here/scripts/lib/install.sh"
policy=/usr/sbin/policy-rc.d
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# A stand-in for apt: notes what policy-rc.d answers for a start, says it runs, sleeps.
cat >"$work/apt" <<'EOF'
#!/bin/sh
/usr/sbin/policy-rc.d inn2 start; echo $? >>"$1/answers"
: >"$1/running-$2"
sleep "$3"
EOF
chmod 755 "$work/apt"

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

# Waits (up to 10 s) for the file $1.
await() {
    for _ in $(seq 1 200); do [ ! -e "$1" ] || return 0; sleep 0.05; done
    return 1
}

# Every start refused while the stand-ins ran ($1 of them).
all_refused() {
    [ "$(grep -c '^101$' "$work/answers" 2>/dev/null)" = "$1" ] && ! grep -qv '^101$' "$work/answers"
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
    all_refused 2 || bad "$own, overlapping: a service start was not refused: $(tr '\n' ' ' <"$work/answers")"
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
        [ "$next" != install ] || all_refused 2 || bad "$own, killed then $next: a start was not refused"
    done
done

left=$(find "$TMPDIR" -mindepth 1 -printf '%f ')
[ -z "$left" ] || bad "the installs left ${left}in the temporary folder"
[ "$fail" -eq 0 ] && echo "OK: guarded installs put the machine's policy-rc.d back"
exit "$fail"
