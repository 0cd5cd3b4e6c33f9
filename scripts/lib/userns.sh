# shellcheck shell=sh
# Sourced by the scripts that run innd as the news account in a user namespace of the
# caller's own (sh and bash alike).

# news_userns_refused [command prefix...]: succeeds, printing why in a line, when the account
# the prefix runs as (none: the caller) cannot make the user namespace that runs a command as
# the news account; fails, printing nothing, when it can.
news_userns_refused() {
    _ns_err=$("$@" unshare --user --map-user=news --map-group=news true 2>&1) && return 1
    _ns_err=${_ns_err##*: }
    if [ "$(cat /proc/sys/user/max_user_namespaces 2>/dev/null)" = 0 ]; then
        _ns_cause="the kernel setting user.max_user_namespaces is 0"
    elif [ "$(cat /proc/sys/kernel/unprivileged_userns_clone 2>/dev/null)" = 0 ] &&
         [ "$("$@" id -u)" -ne 0 ]; then
        _ns_cause="the kernel setting kernel.unprivileged_userns_clone is 0, which leaves them to root"
    elif [ "$(id -u)" -eq 0 ] && ! unshare --user true 2>/dev/null; then
        # ischroot tells a chroot from pid 1's root folder, which only root may look at.
        if ischroot 2>/dev/null; then
            _ns_cause="this is a chroot, where the kernel refuses a new user namespace to every process, root included"
        else
            _ns_cause="the kernel or the container this runs in refuses a new user namespace to every process, root included"
        fi
    else
        _ns_cause="a chroot, the container this runs in or a security module (seccomp, AppArmor) refuses it"
    fi
    echo "\`unshare --user\` fails with \"${_ns_err:-an error}\": $_ns_cause"
}
