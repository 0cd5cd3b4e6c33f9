#!/usr/bin/env bash
# Installs the Debian packages one command needs, and only those:
#   run    building the program and running it (scripts/run.sh)
#   test   run's, the test framework, the mail server the tests start, and the libraries the
#          news server's programs link (scripts/test.sh fetches and unpacks the server itself
#          in the build folder: scripts/fetch-news-server.sh)
#   bench  run's, and the benchmark library and the HTML parser measured against
#          (cmake --preset bench)
#   fuzz   run's, clang with its fuzzer runtime and symbolizer, the HTML parser (scripts/fuzz.sh)
# The scripts that drive the program under Xvfb install their own tools when they start.
# The packages are tools and plain libraries: none brings a service, a timer or a scheduled
# job, and nothing of the machine's own is removed (scripts/lib/install.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The command that started this one is the one whose end ends the install (scripts/lib/install.sh),
# unless it named another.
export BRIX_INSTALL_OWNER=${BRIX_INSTALL_OWNER:-$PPID}
. "$here/lib/install.sh"

# Installed as the install counts it (held at its version or not: scripts/lib/install.sh).
installed() {
  [ -z "$(_install_missing "$1")" ]
}

# libcurl's headers: the build takes them of any flavour, and the flavours conflict, so the
# one the machine has is kept; OpenSSL's comes where none is there.
curl_dev=libcurl4-openssl-dev
for flavour in libcurl4-openssl-dev libcurl4-gnutls-dev libcurl4-nss-dev; do
  if installed "$flavour"; then curl_dev=$flavour; break; fi
done

# The build (Qt's speech module is found only with the QML integration headers), the
# speech engine the program loads when it speaks, and the faces its windows are laid out
# for: the metric twins of Arial and Times New Roman (the set a browser install brings too,
# so a machine holds one version of them), and DejaVu, the program's last choice and the
# desktop's own sans, named so that it comes even where the twins would stand in for it.
# The flite voice plays its speech through Qt's multimedia library, which Debian builds against
# GStreamer: GStreamer comes with it (a dependency), and with GStreamer its gst-ptp-helper,
# given the file capabilities cap_net_bind_service,cap_net_admin=ep, or set-user-id root where
# the file system refuses capabilities (README.md says so). The
# other voice, speech-dispatcher's, brings a service.
RUN=(cmake ninja-build g++ qt6-base-dev qt6-declarative-dev qt6-speech-dev "$curl_dev"
     qt6-speech-flite-plugin fonts-liberation fonts-dejavu-core)

# The libraries that the programs of Debian 12's news server (inn2 and inn2-inews) link, as
# those packages depend on them: the packages themselves bring a server, its boot script,
# its timer and its scheduled jobs, and pull in a scheduler and a mail server.
NEWS_LIBS=(libcanlock3 libcrypt1 libdb5.3 libpam0g libperl5.36 libpython3.11 libsasl2-2
           libsqlite3-0 libssl3 libsystemd0 zlib1g)

[ $# -gt 0 ] || { echo "usage: $0 run|test|bench|fuzz ..." >&2; exit 2; }
pkgs=("${RUN[@]}")
for command in "$@"; do
  case "$command" in
    run) ;;
    # Lato: the window tests run at it as well (a font set without DejaVu).
    test) pkgs+=(libgtest-dev libgmock-dev python3 python3-aiosmtpd xdg-utils fonts-lato "${NEWS_LIBS[@]}") ;;
    bench) pkgs+=(libbenchmark-dev libxml2-dev) ;;
    fuzz) pkgs+=(clang libclang-rt-14-dev llvm-14 libxml2-dev) ;;
    *) echo "usage: $0 run|test|bench|fuzz ..." >&2; exit 2 ;;
  esac
done
need_packages "${pkgs[@]}"
