#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the fuzzers need.
set -euo pipefail
PKGS=(cmake ninja-build g++ clang libclang-rt-14-dev
      qt6-base-dev qt6-speech-dev qt6-declarative-dev qt6-speech-flite-plugin
      libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev
      xvfb xauth openbox xdotool imagemagick curl python3 python3-aiosmtpd)
# The HTML parser the benchmarks measure against (only the bench build links it).
PKGS+=(libxml2-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The news server is only started by the tests, unprivileged, on a loopback port: keep
# the package's own news service and the mail agent it pulls in from starting.
if ! dpkg-query -W -f='${Status}' inn2 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  saved=""
  if [ -e /usr/sbin/policy-rc.d ]; then saved=$(mktemp); $SUDO cp -p /usr/sbin/policy-rc.d "$saved"; fi
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod 755 /usr/sbin/policy-rc.d
  status=0
  $SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends inn2 || status=$?
  # Its set-up stops when the machine's name has no domain; give the package's own
  # configuration one and finish the set-up.
  if [ "$status" -ne 0 ] && [ -f /etc/news/inn.conf ] && ! grep -q '^domain:' /etc/news/inn.conf; then
    echo 'domain: localdomain' | $SUDO tee -a /etc/news/inn.conf >/dev/null
    status=0
    $SUDO dpkg --configure -a || status=$?
  fi
  if [ -n "$saved" ]; then $SUDO cp -p "$saved" /usr/sbin/policy-rc.d; rm -f "$saved"; else $SUDO rm -f /usr/sbin/policy-rc.d; fi
  [ "$status" -eq 0 ] || exit "$status"
fi
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
