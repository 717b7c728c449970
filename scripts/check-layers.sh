#!/usr/bin/env bash
# Fails when a folder includes code of a layer above it, or when code outside
# platform/ includes an operating-system or SDL header. The layers, lowest
# first: platform/ (common, posix | win32, soft, headless | sdl, backend),
# base/, render/, cache/ and audio/, display/, host/.
#   scripts/check-layers.sh [SOURCE_ROOT]
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

# What each folder may include besides itself. "platform" alone is the
# layer's own headers at platform/'s root.
declare -A allowed=(
  [platform/common]="platform"
  [platform/posix]="platform platform/common"
  [platform/win32]="platform platform/common platform/soft"  # soft: the art tool draws the soft cursors
  [platform/soft]="platform platform/common"
  [platform/headless]="platform platform/common platform/soft"
  [platform/sdl]="platform platform/common platform/soft"
  [platform/backend]="platform platform/common platform/soft platform/headless platform/sdl"
  [platform/web]="platform platform/common platform/soft"
  [base]="platform"
  [render]="platform base"
  [cache]="platform base render"
  [audio]="platform base"
  [display]="platform base render cache"
  [host]="platform base render cache audio display"
  [plugins]="platform"
)

failures=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%\"*}
    dir=$(dirname "$target")
    [[ "$dir" == "$folder" || "$dir" == "$folder"/* ]] && continue
    ok=0
    for a in ${allowed[$folder]}; do [[ "$dir" == "$a" ]] && ok=1; done
    if [ "$ok" = 0 ]; then
      echo "$file:$line: $folder/ may not include \"$target\""
      failures=$((failures + 1))
    fi
  done < <(grep -rnE '^#include "[^"]+/[^"]+"' "$folder" --include='*.cpp' --include='*.h' --include='*.c' \
             | sed -E 's/^([^:]+):([0-9]+):(.*)$/\1:\2:\3/')
done

# Only platform/ talks to the operating system, SDL and the browser.
os_headers='<(SDL[^>]*|emscripten[^>]*|windows\.h|ddraw\.h|dsound\.h|mmsystem\.h|dlfcn\.h|unistd\.h|pthread\.h|fcntl\.h|signal\.h|sys/[^>]+)>'
above=()
for folder in base render cache audio display host; do [ -d "$folder" ] && above+=("$folder"); done
[ "${#above[@]}" -gt 0 ] && while IFS= read -r hit; do
  echo "$hit: only platform/ may include the system's headers"
  failures=$((failures + 1))
done < <(grep -rnE "^#include $os_headers" "${above[@]}" --include='*.cpp' --include='*.h')

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) against the layers"
  exit 1
fi
echo "layers: every include points down"
