#!/usr/bin/env bash
# Lays out the game's own C++ sources (everything git tracks under src/,
# tests/, tools/, bench/ and fuzz/) as .clang-format says.
#
#   scripts/format.sh                  formats every file in place
#   scripts/format.sh FILE...          formats just those files
#   scripts/format.sh --check [FILE...]
#                                      changes nothing; lists each file whose
#                                      layout differs with the number of its
#                                      lines that would change, and exits 1
#                                      when there is any
#
# It needs clang-format 14 (Debian 12's clang-format package); another version
# lays some lines out differently, so it is used only with a warning.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

check=0
files=()
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    -h | --help)
      sed -n '2,14p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    -*)
      echo "format.sh: unknown option $arg (see --help)" >&2
      exit 2
      ;;
    *)
      if [ ! -f "$arg" ]; then
        echo "format.sh: $arg: no such file" >&2
        exit 2
      fi
      files+=("$arg")
      ;;
  esac
done

tool=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1; then
    tool=$candidate
    break
  fi
done
if [ -z "$tool" ]; then
  echo "format.sh: clang-format is not installed (Debian: apt-get install clang-format)" >&2
  exit 2
fi
version=$("$tool" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$version" != 14 ]; then
  echo "format.sh: warning: $tool is version ${version:-unknown}; the layout is set for clang-format 14" >&2
fi

if [ ${#files[@]} -eq 0 ]; then
  if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "format.sh: $root is not a git checkout; name the files to format" >&2
    exit 2
  fi
  while IFS= read -r f; do
    [ -f "$f" ] && files+=("$f")
  done < <(git ls-files -- 'src/*' 'tests/*' 'tools/*' 'bench/*' 'fuzz/*' |
    grep -E '\.(cpp|h|hpp|inl)$')
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "format.sh: no C++ sources found" >&2
  exit 2
fi

if [ $check -eq 0 ]; then
  "$tool" -i --style=file "${files[@]}"
  exit 0
fi

formatted=$(mktemp)
trap 'rm -f "$formatted"' EXIT
differ=0
lines=0
for f in "${files[@]}"; do
  if ! "$tool" --style=file "$f" >"$formatted"; then
    echo "format.sh: $tool could not read $f" >&2
    exit 2
  fi
  # The lines of the file as it is that the layout would change.
  n=$(diff "$formatted" "$f" | grep -c '^>' || true)
  if [ "$n" -gt 0 ]; then
    echo "$f: $n line(s) would change"
    differ=$((differ + 1))
    lines=$((lines + n))
  fi
done
if [ $differ -gt 0 ]; then
  echo "format.sh: $differ of ${#files[@]} file(s) differ from .clang-format ($lines line(s)); scripts/format.sh formats them"
  exit 1
fi
echo "format.sh: all ${#files[@]} file(s) follow .clang-format"
