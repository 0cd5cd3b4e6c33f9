#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# BRIX_PRESET picks the build (default, ci, asan). BRIX_TEST_USER, for a run as root, names
# an unprivileged account the suites run as (CI), so that they meet what a user's run meets;
# the build folder is lent to it for the run.
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${BRIX_PRESET:-default}"
bash scripts/install-deps.sh test
# The run command may have left the shared build without its tests.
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
  chown -R "$BRIX_TEST_USER:" "$build"
  trap 'chown -R "$owner" "$build"' EXIT
fi
# innd runs only as the news account; a run as someone else starts it in a user namespace
# of its own where its ids are that account's, which needs no privilege.
if [ -x /usr/lib/news/bin/innconfval ] && [ "$("${as_runner[@]}" id -u)" -ne 0 ]; then
  if "${as_runner[@]}" unshare --user --map-user=news --map-group=news true 2>/dev/null; then
    echo "The news server test runs innd as the news account in a user namespace of its own: no sudo needed."
  else
    echo "This system lets no user run innd as the news account in a user namespace" \
         "(sysctl user.max_user_namespaces): the news server test will fail; run the tests as root."
  fi
fi
"${as_runner[@]}" ctest --preset "$PRESET" -j "$(nproc)"
