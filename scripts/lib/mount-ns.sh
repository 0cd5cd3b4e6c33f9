# shellcheck shell=sh
# Sourced by the scripts that, as root, change folders of the file system (/tmp, /usr/sbin)
# only for what they run: in a mount namespace of its own, whose mounts nobody else sees.

# private_mounts: prints the words that run a command in a mount namespace of its own whose
# mounts stay in it (root only), or fails, printing why, where none can be made.
# `unshare --mount` makes the mounts it copies private, which fails where / is not a mount
# point (a plain chroot). There the copies keep their propagation: a mount made under one
# shared with the machine's namespace would appear there too, and stay after the command. A
# trial mount shows it (it is then "shared", and its removal goes back the same way): where
# it is not, the copies are private or slaves already, and nothing made in them goes out.
private_mounts() {
    if unshare --mount --propagation private true 2>/dev/null; then
        echo "unshare --mount --propagation private"
        return 0
    fi
    if ! unshare --mount --propagation unchanged true 2>/dev/null; then
        echo "no mount namespace can be made here (\`unshare --mount\` fails)"
        return 1
    fi
    # shellcheck disable=SC2016 # expanded in the namespace
    if unshare --mount --propagation unchanged sh -c '
        d=$(mktemp -d) || exit 2
        mount --bind "$d" "$d" || { rmdir "$d"; exit 2; }
        awk -v d="$d" '\''$5 == d { for (i = 7; $i != "-"; i++) if ($i ~ /^shared:/) s = 1 } END { exit s }'\'' /proc/self/mountinfo
        s=$?
        umount "$d"
        rmdir "$d"
        exit "$s"'; then
        echo "unshare --mount --propagation unchanged"
        return 0
    fi
    echo "/ is not a mount point here (a chroot) and the mounts it is under are shared with the" \
        "machine's namespace, so a mount made in a namespace of its own would appear there too"
    return 1
}
