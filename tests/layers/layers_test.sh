#!/usr/bin/env bash
# The layer check passes on the tree, and fails on a small tree that breaks
# each of its rules once (an include upward, across platform/'s folders, and
# a system header above platform/).
set -uo pipefail
source_dir=$1
check=$source_dir/scripts/check-layers.sh
bash "$check" "$source_dir" || { echo "the tree breaks the layers"; exit 1; }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/render" "$tree/display" "$tree/cache" "$tree/platform/soft"
printf '#include "render/kernels.h"\n#include "host/host.h"\n' >"$tree/render/a.cpp"
printf '#include "platform/os.h"\n#include "platform/soft/window_system.h"\n' >"$tree/display/b.cpp"
printf '#include <unistd.h>\n' >"$tree/cache/c.cpp"
printf '#include "platform/headless/capture.h"\n' >"$tree/platform/soft/d.cpp"
out=$(bash "$check" "$tree")
rc=$?
status=0
[ "$rc" = 1 ] || { echo "expected exit 1, got $rc"; status=1; }
for expected in 'render/a.cpp:2: render/ may not include "host/host.h"' \
                'display/b.cpp:2: display/ may not include "platform/soft/window_system.h"' \
                'cache/c.cpp:1:#include <unistd.h>: only platform/ may include' \
                'platform/soft/d.cpp:1: platform/soft/ may not include "platform/headless/capture.h"' \
                '4 include(s) against the layers'; do
  grep -qF "$expected" <<<"$out" || { echo "missing: $expected"; status=1; }
done
[ "$status" = 0 ] || printf 'the check said:\n%s\n' "$out"
exit "$status"
