#!/usr/bin/env bash
# scripts/check-docs.sh on a copy of the tree, changed one way at a time: a
# new slot, field, constant or zynor.ini key without an entry, an entry for
# a slot that is gone, an option without an entry. Each must fail and name it.
#   check_docs_test.sh SOURCE_DIR HOST
set -euo pipefail
src=$1
host=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zynor-docs.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

fresh() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/include" "$work/tree/base" "$work/tree/platform" "$work/tree/scripts"
  cp -r "$src/include/zynor" "$work/tree/include/"
  cp -r "$src/docs" "$work/tree/"
  cp "$src/base/config.cpp" "$work/tree/base/"
  cp "$src/platform/README.md" "$work/tree/platform/"
}
# A host whose --help lists one option more.
printf '#!/bin/sh\n"%s" --help\necho "  --brand-new N                a new option"\n' "$host" > "$work/host"
chmod +x "$work/host"

# Each change, and the name the check must then give.
change_slot() {
  sed -i 's|    void (\*Quit)(void);|    void (*Quit)(void);\n    void (*BrandNewSlot)(int32_t a,\n                         int32_t b);|' \
    tree/include/zynor/host.h
}
change_field() {
  sed -i 's|    int32_t segmentCount;|    int32_t segmentCount;\n    int32_t brandNewField; /* a comment\n    over two lines */|' \
    tree/include/zynor/audio.h
}
change_constant() { echo '#define KEY_BRAND_NEW 0x99' >> tree/include/zynor/input.h; }
change_key() { sed -i 's|{"vsync", &Settings::vsync},|{"vsync", \&Settings::vsync}, {"brand_new", \&Settings::vsync},|' tree/base/config.cpp; }
change_stale_slot() { printf '\n### `GoneSlot`\n\nGone.\n' >> tree/docs/host-interface.md; }
change_stale_key() { printf '\n### `gone_key`\n\nGone.\n' >> tree/docs/settings.md; }
change_option() { HOST="$work/host"; }
cases=(slot:BrandNewSlot field:brandNewField constant:KEY_BRAND_NEW key:brand_new stale_slot:GoneSlot
       stale_key:gone_key option:--brand-new)

cd "$work"
fresh
bash "$src/scripts/check-docs.sh" "$work/tree" "$host" > "$work/clean.log" 2>&1 ||
  { cat "$work/clean.log"; fail "the copy of the tree does not pass as it is"; }
for c in "${cases[@]}"; do
  name=${c%%:*}
  wanted=${c#*:}
  fresh
  HOST=$host
  "change_$name"
  if bash "$src/scripts/check-docs.sh" "$work/tree" "$HOST" > "$work/$name.log" 2>&1; then
    cat "$work/$name.log"; fail "$name: the check passed"
  fi
  grep -qF -- "$wanted" "$work/$name.log" || { cat "$work/$name.log"; fail "$name: the check did not name $wanted"; }
done
echo "check-docs: fails and names each of ${#cases[@]} omissions"
