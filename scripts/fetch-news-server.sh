#!/usr/bin/env bash
# Fetches Debian's news server for the news server test (tests/messaging/real_nntp_test.sh),
# which runs innd from where it is unpacked: nothing of it is installed, so the machine gets no
# server, no service and no configuration of it. As the account that runs this, apt-get
# download fetches inn2 and inn2-inews (the library and client it depends on) into <folder>
# (the test command's is the build folder's news/), and dpkg-deb unpacks them into a tree of
# their own there, without the set-user-id bits of their two privileged helpers; the libraries
# their programs link come with the test command's install (scripts/install-deps.sh test).
# <folder>/server is a link to the tree in use, whose file versions names the packages'
# versions. A tree is made whole beside the one in use, its versions written last, and the
# link is then switched to it in one rename, so the test always finds a whole tree there,
# whenever a fetch is stopped; one whose versions are apt's candidates is used as it is, and
# nothing is fetched. A tree that an earlier version unpacked in <folder>/root is taken over.
# Where apt-get download fails, a tree unpacked before is used as it is (offline, say), said;
# where there is none (package lists older than the archive), the lists are refreshed
# (scripts/lib/install.sh) and it tries once more. A fetch that fails says why in its last
# line, apt's own words where apt failed, and writes that line to <folder>/not-fetched (the
# test command and the test name it when they skip the test). HUP, INT or TERM end it at
# once, with 128 + the signal's number, leaving nothing half made; so does the end of the
# command that started it (killed outright), with 137.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <folder>" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
packages=(inn2 inn2-inews)
# The programs the news server test runs (innd hands a reader's connection to nnrpd).
programs=(innd nnrpd makehistory makedbz)
# (_install_orphaned, _install_running, refresh_package_lists)
. "$here/scripts/lib/install.sh"

# apt's candidate of each package, "<package>=<version>" a line; "(none)" where the package
# lists know none (apt-cache says nothing of a package no source offers).
candidates() {
  local p v
  for p in "${packages[@]}"; do
    v=$(LC_ALL=C apt-cache policy "$p" 2>/dev/null | awk '/^  Candidate:/ { print $2; exit }')
    echo "$p=${v:-(none)}"
  done
}
# The packages apt knows no candidate of, in a line.
unknown() {
  echo "$wanted" | sed -n 's/=(none)$//p' | paste -sd ' '
}

mkdir -p "$folder"
link=$folder/server
# A switch cut short where it took over the tree an earlier version left (the new link made,
# the tree moved to where it points, the link not renamed into place yet): the link goes into
# place.
finish_switch() {
  if [ ! -e "$link" ] && [ ! -L "$link" ] && [ -L "$link.new" ] && [ -s "$link.new/versions" ]; then
    mv -T "$link.new" "$link"
  fi
}
tmp=""
tree=""
child=""
said=""
# A fetch that ends with a failure it has not said says that it failed; one that ends well
# leaves no cause of an earlier one behind.
on_exit() {
  local status=$?
  finish_switch
  rm -rf ${tmp:+"$tmp"} ${tree:+"$tree"}
  case $status in
    0) rm -f "$folder/not-fetched" ;;
    129 | 130 | 143 | 137) ;;
    *) [ -n "$said" ] || fail "the fetch failed (status $status, above)" ;;
  esac
}
trap on_exit EXIT
# fail <cause>: says why the fetch fails, in its last line, notes it, and ends with 1; where a
# tree unpacked before is in place, it still serves the test: said so, and the fetch ends well.
fail() {
  said=1
  if [ -s "$link/versions" ]; then
    echo "The news server's new version could not be set up: $1. The one unpacked before is used" \
      "($(paste -sd ' ' "$link/versions"))." >&"${said_to:-2}"
    exit 0
  fi
  echo "The news server could not be fetched: $1." >&"${said_to:-2}"
  printf '%s\n' "$1" >"$folder/not-fetched"
  exit 1
}
# A stop ends the step under way (apt-get, dpkg-deb: a child this shell waits for, so that the
# stop is acted on at once), then this script; said on this script's own error output (a
# step's may go to a file).
exec {said_to}>&2
stop() {
  trap '' HUP INT TERM
  [ -z "$child" ] || kill -TERM "$child" 2>/dev/null || true
  [ "$1" -eq 137 ] || echo "The news server's fetch was stopped ($2): nothing after it runs." >&"$said_to"
  exit "$1"
}
trap 'stop 129 SIGHUP' HUP
trap 'stop 130 "Ctrl+C, SIGINT"' INT
trap 'stop 143 SIGTERM' TERM
# step <command>...: runs it as a child, watched a tenth of a second at a time: a stop is acted
# on at once, and once the command that started the fetch has ended (killed outright), the
# child is ended and the fetch with it. Returns the child's status.
step() {
  env --default-signal=INT,QUIT "$@" &
  child=$!
  while _install_running "$child"; do
    ! _install_orphaned || stop 137
    sleep 0.1
  done
  local status=0
  wait "$child" || status=$?
  child=""
  return "$status"
}

finish_switch
# The tree an earlier version unpacked in <folder>/root, a folder: where no link is there yet,
# it is the tree in use, taken over (a whole tree at every moment: in root, else where the new
# link points).
if [ ! -L "$link" ] && [ ! -L "$folder/root" ] && [ -s "$folder/root/versions" ]; then
  aside=$(mktemp -d "$folder/tree.XXXXXX")
  rm -f "$link.new"
  ln -s "${aside##*/}" "$link.new"
  mv -T "$folder/root" "$aside"
  mv -T "$link.new" "$link"
fi
# What a fetch stopped before its end left: everything but the link and its tree.
in_use=$(readlink "$link" 2>/dev/null || true)
for f in "$folder"/fetch.* "$folder"/tree.* "$folder/server.new" "$folder/root"; do
  if [ ! -e "$f" ] && [ ! -L "$f" ]; then continue; fi
  [ "${f##*/}" != "$in_use" ] || continue
  rm -rf -- "$f"
done

wanted=$(candidates)
if [ -s "$link/versions" ]; then
  case $wanted in
    *"(none)"*) exit 0 ;;
  esac
  [ "$(cat "$link/versions")" != "$wanted" ] || exit 0
fi

tmp=$(mktemp -d "$folder/fetch.XXXXXX")
# apt-get download as root warns that its unprivileged helper cannot write here; root's
# download is as safe as any other of root's.
as_root=()
[ "$(id -u)" -ne 0 ] || as_root=(-o APT::Sandbox::User=root)
# Downloads the candidates, apt's errors shown after it; fails, the cause in $cause, where apt
# knows none of a package or apt-get fails (its first error line, else its last line).
download() {
  local names status=0
  if [ -n "$(unknown)" ]; then
    cause="apt knows no $(unknown): no package source apt has lists of offers them; the sources are named in /etc/apt/sources.list and /etc/apt/sources.list.d"
    return 1
  fi
  mapfile -t names <<<"$wanted"
  step env -C "$tmp" apt-get download "${as_root[@]}" "${names[@]}" 2>"$tmp/apt-errors" || status=$?
  cat "$tmp/apt-errors" >&2
  [ "$status" -ne 0 ] || return 0
  cause=$(grep -m 1 '^E: ' "$tmp/apt-errors" || grep -v '^ *$' "$tmp/apt-errors" | tail -n 1 || true)
  cause="apt-get download ended with status $status${cause:+, saying \"$cause\"}"
  return 1
}
if [ -z "$(unknown)" ]; then
  echo "Fetching the news server for its test into $folder (nothing of it is installed): $(echo "$wanted" | paste -sd ' ')"
fi
cause=""
if ! download; then
  # Offline, say: the tree unpacked before still serves the test.
  if [ -s "$link/versions" ]; then
    echo "The news server's new version could not be fetched: $cause. The one unpacked before is used" \
      "($(paste -sd ' ' "$link/versions"))."
    exit 0
  fi
  echo "The news server could not be fetched: $cause. Refreshing the package lists and trying once more."
  refreshed=0
  refresh_package_lists || refreshed=$?
  case $refreshed in
    129 | 130 | 143 | 137) exit "$refreshed" ;;
  esac
  wanted=$(candidates)
  [ -n "$(unknown)" ] ||
    echo "Fetching the news server for its test into $folder: $(echo "$wanted" | paste -sd ' ')"
  download || fail "$cause"
fi

tree=$(mktemp -d "$folder/tree.XXXXXX")
versions=""
for p in "${packages[@]}"; do
  deb=$(ls "$tmp/${p}"_*.deb)
  step dpkg-deb -x "$deb" "$tree" || fail "dpkg-deb could not unpack ${deb##*/}"
  versions+="$p=$(dpkg-deb -f "$deb" Version)"$'\n'
done
chmod 0755 "$tree"
find "$tree" -type f -perm /6000 -exec chmod ug-s {} +
news="$tree/usr/lib/news"
linked=""
for p in "${programs[@]}"; do
  [ -f "$news/bin/$p" ] || fail "the packages hold no $p (usr/lib/news/bin/$p)"
  # ldd fails on a program that is no dynamic executable, or one it cannot read.
  if ! found=$(LD_LIBRARY_PATH=$news ldd "$news/bin/$p" 2>&1); then
    fail "ldd cannot list the libraries that the news server's $p links (it says \"$(echo "$found" | tail -n 1 | sed 's/^[[:space:]]*//')\")"
  fi
  linked+=$found$'\n'
done
missing=$(echo "$linked" | awk '/not found/ { print $1 }' | sort -u | paste -sd ' ')
if [ -n "$missing" ]; then
  fail "its programs need libraries that are not installed: $missing (\`bash scripts/install-deps.sh test\` installs those that Debian 12's inn2 links)"
fi
printf '%s' "$versions" >"$tree/versions"
# The link to the new tree goes into place in one rename; then the old tree goes.
# A stop before the rename leaves the new tree for the next fetch to remove; after it, the old.
old=$(readlink "$link" 2>/dev/null || true)
new=$tree
tree=""
ln -s "${new##*/}" "$link.new"
mv -T "$link.new" "$link"
[ -z "$old" ] || rm -rf -- "${folder:?}/$old"
