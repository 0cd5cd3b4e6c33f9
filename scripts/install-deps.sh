#!/usr/bin/env bash
# Installs the Debian packages one command needs, and only those:
#   run    building the program and running it (scripts/run.sh)
#   test   run's, and the test framework and the mail and news servers the tests start
#          (scripts/test.sh)
#   bench  run's, and the benchmark library and the HTML parser measured against
#          (cmake --preset bench)
#   fuzz   run's, clang with its fuzzer runtime and symbolizer, the HTML parser (scripts/fuzz.sh)
# The scripts that drive the program under Xvfb install their own tools when they start.
# The packages are tools: no service they bring is started, and the servers and schedulers of
# the packages the install brings (the news server, and the scheduler and mail agent it pulls
# in, with their timers) are disabled at boot again; packages there before are left as they
# were (scripts/lib/install.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The command that started this one is the one whose end ends the install (scripts/lib/install.sh),
# unless it named another.
export BRIX_INSTALL_OWNER=${BRIX_INSTALL_OWNER:-$PPID}
. "$here/lib/install.sh"

# The build (Qt's speech module is found only with the QML integration headers), the
# speech engine the program loads when it speaks, and the faces its windows are laid out
# for: the metric twins of Arial and Times New Roman (the set a browser install brings too,
# so a machine holds one version of them), and DejaVu, the program's last choice and the
# desktop's own sans, named so that it comes even where the twins would stand in for it.
RUN=(cmake ninja-build g++ qt6-base-dev qt6-declarative-dev qt6-speech-dev libcurl4-openssl-dev
     qt6-speech-flite-plugin fonts-liberation fonts-dejavu-core)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

# The news server is only started by the tests, unprivileged, on a loopback port. Run as an
# install of its own (install_run): a stop ends it, said there, as need_packages' install.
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
  echo "Installing: inn2"
  _install_packages inn2 || status=$?
  # The install lock was not had in time, and that was said (75), or the command has ended
  # (137): nothing of inn2 was done.
  case $status in 0 | 75 | 137) return "$status" ;; esac
  if [ -f /etc/news/inn.conf ] && ! grep -q '^domain:' /etc/news/inn.conf; then
    echo "Finishing the news server's set-up with the domain 'localdomain' (/etc/news/inn.conf)."
    echo 'domain: localdomain' | $sudo tee -a /etc/news/inn.conf >/dev/null
    status=0
    _install_guarded_step dpkg --configure -a </dev/null || status=$?
  fi
  return "$status"
}

[ $# -gt 0 ] || { echo "usage: $0 run|test|bench|fuzz ..." >&2; exit 2; }
pkgs=("${RUN[@]}")
news=0
for command in "$@"; do
  case "$command" in
    run) ;;
    # Lato: the window tests run at it as well (a font set without DejaVu).
    test) pkgs+=(libgtest-dev libgmock-dev python3 python3-aiosmtpd xdg-utils fonts-lato); news=1 ;;
    bench) pkgs+=(libbenchmark-dev libxml2-dev) ;;
    fuzz) pkgs+=(clang libclang-rt-14-dev llvm-14 libxml2-dev) ;;
    *) echo "usage: $0 run|test|bench|fuzz ..." >&2; exit 2 ;;
  esac
done
need_packages "${pkgs[@]}"
[ "$news" -eq 0 ] || install_run install_news_server
