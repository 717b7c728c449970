#!/usr/bin/env bash
# The README's order, word for word, in a fresh copy of the tree (the files
# git would clone, with no build folder): scripts/demo.sh (headless, as on a
# machine without a display), then the steps of "With the installed kit",
# which install from the build folder demo.sh made. A full build: slow, so
# run once, in its own folder.
#   fresh_clone.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zynor-clone.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

clone="$work/zynor"
mkdir -p "$clone"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # What a commit of this tree holds: tracked files and new ones not ignored.
  (cd "$src" && git ls-files -z --cached --others --exclude-standard) |
    (cd "$src" && xargs -0 cp --parents -t "$clone" 2>/dev/null || true)
else
  (cd "$src" && tar cf - --exclude='./build*' .) | (cd "$clone" && tar xf -)
fi
[ -x "$clone/scripts/demo.sh" ] && [ ! -e "$clone/build" ] || fail "the copy of the tree is not a fresh clone"

# The README's first command, then its kit block, as written.
kit_steps=$(awk '
  /^## / { inside = ($0 == "## Writing a game") }
  /^### / && inside { kit = ($0 == "### With the installed kit") }
  !kit { next }
  /^```/ { if (open) { exit } if ($0 == "```sh") { open = 1; next } }
  open { print }' "$src/README.md")
[ -n "$kit_steps" ] || fail "the README's kit steps were not found"
grep -qxF "    scripts/demo.sh" "$src/README.md" || fail "the README no longer starts with scripts/demo.sh"

export HOME="$work/home"
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY ZYNOR_PLATFORM
(cd "$clone" && scripts/demo.sh) > "$work/demo.log" 2>&1 </dev/null || { tail -40 "$work/demo.log"; fail "scripts/demo.sh"; }
grep -q "No display: running the demo headless" "$work/demo.log" || { tail -20 "$work/demo.log"; fail "the demo did not run"; }
(cd "$clone" && ZYNOR_PLATFORM=headless ZYNOR_FRAMES=30 bash -e -c "$kit_steps") > "$work/kit.log" 2>&1 </dev/null ||
  { tail -40 "$work/kit.log"; fail "the README's kit steps after scripts/demo.sh"; }
for line in "template: Template game starts" "..caching bitmap 'assets/ship.png' (32x32x32)" "-Shutdown Core"; do
  grep -qxF -- "$line" "$work/kit.log" || { tail -40 "$work/kit.log"; fail "the template did not log '$line'"; }
done
[ -x "$HOME/zynor-kit/bin/zynor-font-baker" ] || fail "the font baker was not installed"
echo "README: scripts/demo.sh, then the installed kit's steps, from a fresh copy of the tree"
