#!/usr/bin/env bash
# Installs what is missing, fetches and unpacks the news server for its test in the build folder
# (scripts/fetch-news-server.sh: nothing of it is installed), builds everything and runs every
# test. A fetch that fails (offline before the first one, say) stops nothing: every other test
# is built and run, and the news server's is skipped, said with the fetch's cause at the end.
# BRIX_PRESET picks the build (default, ci, asan). BRIX_TEST_USER, for a run as root, names
# an unprivileged account the suites run as (CI), so that they meet what a user's run meets;
# the build folder is lent to it for the run, and handed back however the run ends.
# INT, TERM or HUP to the command's pid ends the install and the fetch as Ctrl+C does
# (scripts/lib/install.sh), and the build and the tests at once (scripts/lib/run-group.sh).
# From the fetch to the tests' end it holds the lock of the folder's builds
# (scripts/lib/build.sh): a run command or another test command at work in the folder is
# waited for, never joined.
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${BRIX_PRESET:-default}"
news="build/$PRESET/news"
. scripts/lib/install.sh
# The run this one started in its group (below) was readied by it.
if [ -z "${BRIX_TEST_READIED:-}" ]; then
  install_command bash scripts/install-deps.sh test
  . scripts/lib/build.sh
  lock_build_folder "build/$PRESET"
  fetched=0
  install_command bash scripts/fetch-news-server.sh "$news" || fetched=$?
  case $fetched in
    0) ;;
    # Stopped (128 + the signal's number), or the install within it stopped.
    129 | 130 | 143) exit "$fetched" ;;
    *) echo "The news server's test will be skipped (the fetch's cause is above); every other test is built and run." ;;
  esac
fi
unset BRIX_TEST_READIED
. scripts/lib/run-group.sh
if [ -z "${BRIX_RUN_GROUP:-}" ]; then
  # The packages are in (sudo may have asked for a password on the terminal, which the
  # run's group has none of): the rest runs in a group that a signal ends as a whole.
  status=0
  run_in_group "" env BRIX_TEST_READIED=1 bash scripts/test.sh "$@" || status=$?
  exit "$status"
fi
# Inherited from the run that readied this one, or taken here (a run inside CI's group).
. scripts/lib/build.sh
lock_build_folder "build/$PRESET"
# The run command builds the program alone in build/default: the tests are added to that
# build, and nothing of the program compiles again.
cmake --preset "$PRESET" -DBRIX_BUILD_TESTS=ON >/dev/null
cmake --build --preset "$PRESET"

as_runner=()
if [ -n "${BRIX_TEST_USER:-}" ] && [ "$(id -u)" -eq 0 ]; then
  build="build/$PRESET"
  as_runner=(runuser -u "$BRIX_TEST_USER" --)
  "${as_runner[@]}" test -r CMakeLists.txt -a -x "$build" || {
    echo "$BRIX_TEST_USER cannot read $PWD: the suites need a clone others can read." >&2
    exit 1
  }
  owner=$(stat -c %u:%g "$build")
  echo "The suites run as $BRIX_TEST_USER, who is lent $build for the run."
  lent=1
  hand_back() {
    [ "$lent" -eq 1 ] || return 0
    chown -R "$owner" "$build"
    lent=0
  }
  trap hand_back EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  chown -R "$BRIX_TEST_USER:" "$build"
fi
# innd runs only as the news account; a run as someone else starts it in a user namespace
# of its own where its ids are that account's, which needs no privilege. Where none can be
# made (a chroot, some containers), the news server test runs apart as root when this run
# is root's, and through sudo when sudo asks no password.
news_as_root=0
if [ "$("${as_runner[@]}" id -u)" -ne 0 ]; then
  . scripts/lib/userns.sh
  if ! why=$(news_userns_refused "${as_runner[@]}"); then
    echo "The news server test runs innd as the news account in a user namespace of its own: no sudo needed."
  elif [ "$(id -u)" -eq 0 ]; then
    echo "$BRIX_TEST_USER cannot run innd as the news account in a user namespace ($why):" \
         "the news server test runs apart, as root, who starts innd as the news account."
    news_as_root=1
  elif sudo -n true </dev/null >/dev/null 2>&1; then
    echo "No user namespace can be made here ($why): the news server test starts innd as root" \
         "through sudo, which asks no password here."
  else
    echo "No user namespace can be made here ($why), and sudo is missing or asks a password: the news server" \
         "test cannot start innd as the news account and will fail. Run the tests as root, or" \
         "where sudo asks no password." >&2
  fi
fi
status=0
if [ "$news_as_root" -eq 1 ]; then
  "${as_runner[@]}" ctest --preset "$PRESET" -j "$(nproc)" -E '^real_nntp$' || status=$?
  # Root runs nothing in a folder another account can change.
  hand_back
  echo "The news server test, as root:"
  ctest --preset "$PRESET" -R '^real_nntp$' || status=$?
else
  "${as_runner[@]}" ctest --preset "$PRESET" -j "$(nproc)" || status=$?
fi
if [ ! -s "$news/server/versions" ] && [ -s "$news/not-fetched" ]; then
  echo "The news server's test (real_nntp) was skipped: the news server could not be fetched:" \
    "$(head -n 1 "$news/not-fetched")"
fi
exit "$status"
