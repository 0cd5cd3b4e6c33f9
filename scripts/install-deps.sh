#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the fuzzers need.
set -euo pipefail
PKGS=(cmake ninja-build g++ clang libclang-rt-14-dev
      qt6-base-dev qt6-speech-dev qt6-declarative-dev qt6-speech-flite-plugin
      libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth xdotool imagemagick curl python3 python3-aiosmtpd)
# The baselines the benchmarks measure against (only the bench build links them).
PKGS+=(libxml2-dev libcurl4-openssl-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
