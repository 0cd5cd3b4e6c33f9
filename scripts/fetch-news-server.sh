#!/usr/bin/env bash
# Fetches Debian's news server for the news server test (tests/messaging/real_nntp_test.sh),
# which runs innd from where it is unpacked: nothing of it is installed, so the machine gets no
# server, no service and no configuration of it. As the account that runs this, apt-get
# download fetches inn2 and inn2-inews (the library and client it depends on) into <folder>
# (the test command's is the build folder's news/), and dpkg-deb unpacks them into
# <folder>/root, without the set-user-id bits of their two privileged helpers; the libraries
# their programs link come with the test command's install (scripts/install-deps.sh test).
# root/versions names the packages' versions. A tree is made whole beside the one in place and
# renamed into place with its versions written, so a fetch or unpack cut short is never taken
# for whole; one whose versions are apt's candidates is used as it is, and nothing is fetched.
# Where apt-get download fails, a tree unpacked before is used as it is (offline, say), said;
# where there is none (package lists older than the archive), the lists are refreshed
# (scripts/lib/install.sh) and it tries once more. HUP, INT or TERM end it at once, with 128 +
# the signal's number, leaving nothing half made.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <folder>" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
packages=(inn2 inn2-inews)
# The programs the news server test runs (innd hands a reader's connection to nnrpd).
programs=(innd nnrpd makehistory makedbz)

# apt's candidate of each package, "<package>=<version>" a line; "(none)" where the package
# lists know none.
candidates() {
  LC_ALL=C apt-cache policy "${packages[@]}" 2>/dev/null |
    awk '/^[^ ]/ { p = $1; sub(/:$/, "", p) } /^  Candidate:/ { print p "=" $2 }'
}

wanted=$(candidates)
if [ -s "$folder/root/versions" ]; then
  case $wanted in
    *"(none)"* | "") exit 0 ;;
  esac
  [ "$(cat "$folder/root/versions")" != "$wanted" ] || exit 0
fi

mkdir -p "$folder"
# What a fetch stopped before its end left.
rm -rf "$folder"/fetch.*
tmp=$(mktemp -d "$folder/fetch.XXXXXX")
child=""
trap 'rm -rf "$tmp"' EXIT
# A stop ends the step under way (apt-get, dpkg-deb: a child this shell waits for, so that the
# stop is acted on at once), then this script.
stop() {
  trap '' HUP INT TERM
  [ -z "$child" ] || kill -TERM "$child" 2>/dev/null || true
  echo "The news server's fetch was stopped ($2): nothing after it runs." >&2
  exit "$1"
}
trap 'stop 129 SIGHUP' HUP
trap 'stop 130 "Ctrl+C, SIGINT"' INT
trap 'stop 143 SIGTERM' TERM
step() {
  env --default-signal=INT,QUIT "$@" &
  child=$!
  local status=0
  wait "$child" || status=$?
  child=""
  return "$status"
}

# apt-get download as root warns that its unprivileged helper cannot write here; root's
# download is as safe as any other of root's.
as_root=()
[ "$(id -u)" -ne 0 ] || as_root=(-o APT::Sandbox::User=root)
# Downloads the candidates; fails where the lists know none of a package.
download() {
  local names
  mapfile -t names < <(echo "$wanted" | grep -v "(none)")
  [ "${#names[@]}" -eq "${#packages[@]}" ] || return 1
  step env -C "$tmp" apt-get download "${as_root[@]}" "${names[@]}"
}
echo "Fetching the news server for its test into $folder (nothing of it is installed): $(echo "$wanted" | paste -sd ' ')"
if ! download; then
  # Offline, say: the tree unpacked before still serves the test.
  if [ -s "$folder/root/versions" ]; then
    echo "apt-get download of the news server failed: the one unpacked before is used" \
      "($(paste -sd ' ' "$folder/root/versions"))."
    exit 0
  fi
  echo "apt-get download failed: the package lists are refreshed, and it tries once more."
  . "$here/scripts/lib/install.sh"
  refresh_package_lists
  wanted=$(candidates)
  download || { echo "apt-get download of the news server failed, the package lists refreshed." >&2; exit 1; }
fi

mkdir "$tmp/root"
versions=""
for p in "${packages[@]}"; do
  deb=$(ls "$tmp/${p}"_*.deb)
  step dpkg-deb -x "$deb" "$tmp/root"
  versions+="$p=$(dpkg-deb -f "$deb" Version)"$'\n'
done
find "$tmp/root" -type f -perm /6000 -exec chmod ug-s {} +
news="$tmp/root/usr/lib/news"
missing=$(for p in "${programs[@]}"; do LD_LIBRARY_PATH=$news ldd "$news/bin/$p"; done |
  awk '/not found/ { print $1 }' | sort -u | tr '\n' ' ')
if [ -n "$missing" ]; then
  echo "The news server's programs need libraries that are not installed: ${missing% }" \
    "(\`bash scripts/install-deps.sh test\` installs those that Debian 12's inn2 links)." >&2
  exit 1
fi
printf '%s' "$versions" >"$tmp/root/versions"
# The tree in place goes aside in one rename, and the new one takes its place in another.
[ ! -e "$folder/root" ] || mv -T "$folder/root" "$tmp/old"
mv -T "$tmp/root" "$folder/root"
