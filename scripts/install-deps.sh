#!/usr/bin/env bash
# Installs the Debian packages one command needs, and only those:
#   run    building the program and running it (scripts/run.sh)
#   test   run's, and the test framework and the mail and news servers the tests start
#          (scripts/test.sh)
#   bench  run's, and the benchmark library and the HTML parser measured against
#          (cmake --preset bench)
#   fuzz   run's, clang with its fuzzer runtime and symbolizer, the HTML parser (scripts/fuzz.sh)
# The scripts that drive the program under Xvfb install their own tools when they start.
# The packages are tools: no service they bring is started, and a server or scheduler the
# install enables at boot (the news server, and the scheduler and mail agent it pulls in,
# with their timers) is disabled again; services enabled before, and the boot set-up of
# the packages pulled in, are left as they were.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/install.sh"

# The build (Qt's speech module is found only with the QML integration headers) and the
# speech engine the program loads when it speaks.
RUN=(cmake ninja-build g++ qt6-base-dev qt6-declarative-dev qt6-speech-dev libcurl4-openssl-dev
     qt6-speech-flite-plugin)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

# The links that start a server or a scheduler at boot, systemd's and the init scripts' alike:
# those of the targets a machine reaches once it is up (servers, timers, sockets) and of
# the init scripts' multi-user runlevels. Boot set-up (sysinit.target, the init scripts'
# rcS.d: procps's kernel settings, x11-common's socket folders) is not among them.
boot_links() {
  find /etc/systemd/system -mindepth 2 -maxdepth 2 \( -path '*/multi-user.target.wants/*' \
    -o -path '*/graphical.target.wants/*' -o -path '*/default.target.wants/*' \
    -o -path '*/timers.target.wants/*' -o -path '*/sockets.target.wants/*' \) 2>/dev/null
  find /etc/rc[2-5].d -maxdepth 1 -name 'S[0-9][0-9]*' 2>/dev/null
  true
}

# Disables what the links listed on stdin enable. This works on files alone, so also in a
# chroot or a container where systemd is not running.
disable_links() {
  local link name links=() names=()
  while IFS= read -r link; do
    [ -n "$link" ] && [ -L "$link" ] || continue
    links+=("$link")
    case "$link" in
      /etc/rc*.d/S*) name=${link##*/S[0-9][0-9]} ;;
      *) name=${link##*/}; name=${name%.service} ;;
    esac
    [[ " ${names[*]} " == *" $name "* ]] || names+=("$name")
  done
  [ ${#links[@]} -gt 0 ] || return 0
  echo "Disabling at boot the services the install brought (the tests start their own): ${names[*]}"
  for link in "${links[@]}"; do
    case "$link" in
      /etc/rc*.d/S*)
        [ -L "$link" ] || continue
        name=${link##*/S[0-9][0-9]}
        $sudo update-rc.d "$name" disable >/dev/null 2>&1 || $sudo rm -f "$link" ;;
      *)
        [ -L "$link" ] || continue
        if command -v systemctl >/dev/null; then
          $sudo systemctl --root=/ --quiet disable "${link##*/}" 2>/dev/null || true
        fi
        $sudo rm -f "$link" ;;
    esac
  done
}

# The news server is only started by the tests, unprivileged, on a loopback port.
install_news_server() {
  dpkg-query -W -f='${Status}' inn2 2>/dev/null | grep -q "install ok installed" && return 0
  local status=0
  # Its set-up stops when the machine's name has no domain; the package's own configuration
  # is then given one and the set-up finished.
  case "$(hostname --fqdn 2>/dev/null)" in
    *.*) ;;
    *) echo "This machine's name has no domain: the news server's set-up will stop once with an" \
            "error and be finished with the domain 'localdomain'." ;;
  esac
  need_packages inn2 || status=$?
  if [ "$status" -ne 0 ] && [ -f /etc/news/inn.conf ] && ! grep -q '^domain:' /etc/news/inn.conf; then
    echo "Finishing the news server's set-up with the domain 'localdomain' (/etc/news/inn.conf)."
    echo 'domain: localdomain' | $sudo tee -a /etc/news/inn.conf >/dev/null
    status=0
    $sudo dpkg --configure -a || status=$?
  fi
  return "$status"
}

[ $# -gt 0 ] || { echo "usage: $0 run|test|bench|fuzz ..." >&2; exit 2; }
pkgs=("${RUN[@]}")
news=0
for command in "$@"; do
  case "$command" in
    run) ;;
    test) pkgs+=(libgtest-dev libgmock-dev python3 python3-aiosmtpd xdg-utils); news=1 ;;
    bench) pkgs+=(libbenchmark-dev libxml2-dev) ;;
    fuzz) pkgs+=(clang libclang-rt-14-dev llvm-14 libxml2-dev) ;;
    *) echo "usage: $0 run|test|bench|fuzz ..." >&2; exit 2 ;;
  esac
done
missing=0
for p in "${pkgs[@]}" $([ "$news" -eq 0 ] || echo inn2); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing=1
done
[ "$missing" -eq 1 ] || exit 0

# While installing, the packages' services are kept from starting (policy-rc.d, Debian's
# switch for that); afterwards the boot links the install made are undone.
before=$(boot_links | sort)
saved="" mode=""
finish() {
  set +e
  if [ -n "$saved" ]; then
    $sudo cp "$saved" /usr/sbin/policy-rc.d && $sudo chmod "$mode" /usr/sbin/policy-rc.d
    rm -f "$saved"
  else
    $sudo rm -f /usr/sbin/policy-rc.d
  fi
  comm -13 <(printf '%s\n' "$before") <(boot_links | sort) | disable_links
}
if [ -e /usr/sbin/policy-rc.d ]; then
  saved=$(mktemp) mode=$(stat -c %a /usr/sbin/policy-rc.d)
  $sudo cat /usr/sbin/policy-rc.d >"$saved"
fi
trap finish EXIT
printf '#!/bin/sh\nexit 101\n' | $sudo tee /usr/sbin/policy-rc.d >/dev/null
$sudo chmod 755 /usr/sbin/policy-rc.d
need_packages "${pkgs[@]}"
[ "$news" -eq 0 ] || install_news_server
