#!/usr/bin/env bash
# Fails when the reference in docs/ misses something a game developer can
# use, or names something that is gone:
#   - every record, field, slot, export, type and constant of the headers in
#     include/zynor/ appears in docs/ in backticks;
#   - every slot heading (### `Name`) of host-interface.md and
#     audio-interface.md is a name of the headers;
#   - every zynor.ini key (base/config.cpp's tables) has its heading in settings.md,
#     and settings.md has no other;
#   - with a host given, every option its --help lists, and every ZYNOR_*
#     variable of platform/README.md, appears in command-line.md.
#   scripts/check-docs.sh [SOURCE_ROOT [HOST]]
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
host=${2:-}
docs="$root/docs"
failures=0
missing() { echo "docs/: $1"; failures=$((failures + 1)); }

# The names a header declares: records, fields, slots, exports, typedefs, macros.
header_names() {
  local file=$1
  # Slots and function-pointer typedefs: (*Name)(
  grep -oP '\(\*\K[A-Za-z_][A-Za-z0-9_]*(?=\)\s*\()' "$file"
  # Records: struct Name { / typedef struct Name
  grep -oP '^(typedef )?struct \K[A-Za-z_][A-Za-z0-9_]*' "$file"
  # Exports: ... NAME(void); at file scope
  grep -oP '^ZYN_EXTERN_C ZYN_EXPORT [^(]*\b\K[A-Za-z_][A-Za-z0-9_]*(?=\(void\);)' "$file"
  # Macros other than the include guard.
  grep -oP '^#define \K[A-Za-z_][A-Za-z0-9_]*' "$file" | grep -vE '^ZYNOR_[A-Z_]+_H$'
  # Fields: the lines inside a record's braces without a parenthesis, their
  # comments removed: the names before ';' (a list after commas, arrays too).
  awk '
    /^(typedef )?struct [A-Za-z_]+[^;]*\{/ { inside = 1; next }
    inside && /^\}/ { inside = 0; next }
    inside {
      line = $0
      # Comments, also those that go on over lines.
      if (comment) { if (line !~ /\*\//) next; sub(/^.*\*\//, "", line); comment = 0 }
      gsub(/\/\*[^*]*\*+([^\/*][^*]*\*+)*\//, "", line)
      if (line ~ /\/\*/) { sub(/\/\*.*$/, "", line); comment = 1 }
      # A slot whose arguments go on over lines.
      opened = gsub(/\(/, "(", line); closed = gsub(/\)/, ")", line)
      if (depth > 0 || opened > 0) { depth += opened - closed; next }
      if (line !~ /;/) next
      sub(/;.*$/, "", line)
      gsub(/\[[^]]*\]/, "", line)
      n = split(line, parts, ",")
      for (i = 1; i <= n; ++i) {
        word = parts[i]
        sub(/^.*[ *]/, "", word)
        if (word != "") print word
      }
    }' "$file"
}

all_docs=$(cat "$docs"/*.md)
declared=$(for h in "$root"/include/zynor/*.h; do header_names "$h"; done | sort -u)
for name in $declared; do
  grep -qF "\`$name" <<<"$all_docs" || missing "'$name' (include/zynor/) has no entry"
done

# Slot headings name what the headers declare.
for page in host-interface.md audio-interface.md; do
  while IFS= read -r name; do
    grep -qxF "$name" <<<"$declared" || missing "$page has an entry for '$name', which the headers do not declare"
  done < <(grep -oP '^### `\K[A-Za-z_][A-Za-z0-9_]*(?=`)' "$docs/$page")
done

# zynor.ini keys, both ways.
# (numbers and key names by their field, words by their parser, text by its kKey[]).
keys=$(grep -oP '\{"\K[a-z_]+(?=", (&Settings::|Parse[A-Za-z]+\}))|kKey\[\] = "\K[a-z_]+(?=")' "$root/base/config.cpp" | sort -u)
documented=$(grep -oP '^### `\K[a-z_]+(?=`)' "$docs/settings.md" | sort -u)
for key in $keys; do
  grep -qxF "$key" <<<"$documented" || missing "the zynor.ini key '$key' has no entry in settings.md"
done
for key in $documented; do
  grep -qxF "$key" <<<"$keys" || missing "settings.md has an entry for '$key', which zynor.ini does not read"
done

# The command line, as this build's --help gives it, and the ZYNOR_* variables.
if [ -n "$host" ]; then
  help=$("$host" --help) || { echo "cannot run '$host' --help"; exit 2; }
  for option in $(grep -oP '^  (-h, )?\K--[a-z][a-z-]*' <<<"$help"); do
    grep -qF "\`$option" "$docs/command-line.md" || missing "the option $option has no entry in command-line.md"
  done
  for variable in $(sed -n '/^## Environment/,/^## /p' "$root/platform/README.md" | grep -oP '`\KZYNOR_[A-Z_]+' | sort -u); do
    [ "$variable" = ZYNOR_ ] && continue
    grep -qF "\`$variable" "$docs/command-line.md" || missing "$variable has no entry in command-line.md"
  done
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures thing(s) missing from or stale in docs/"
  exit 1
fi
echo "docs/: every slot, record, constant, zynor.ini key and option has its entry"
