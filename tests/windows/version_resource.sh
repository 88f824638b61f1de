#!/usr/bin/env bash
# Reads the version resource of flowshop.exe with wrestool, as Windows would show it in the
# file's Properties, and compares its fields with the project's version and description and
# the copyright line of the licence. Usage: version_resource.sh EXE VERSION DESCRIPTION LICENSE
set -u
exe=$1 version=$2 description=$3 license=$4
failures=0

hex() { od -An -v -tx1 | tr -d ' \n'; }
utf16() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | hex; }

resource=$(wrestool -x --raw --type=16 "$exe" | hex)
if [ -z "$resource" ]; then
  echo "FAIL: $exe has no version resource"
  exit 1
fi

# A string entry is its name, a NUL, padding to four bytes, then its value and a NUL, in UTF-16.
field() {
  local name=$1 want=$2
  if printf '%s' "$resource" | grep -q -E "^(..)*$(utf16 "$name")0000(0000)?$(utf16 "$want")0000"; then
    echo "ran: $name is '$want'"
  else
    echo "FAIL: $name is not '$want'"
    failures=$((failures + 1))
  fi
}

copyright=$(grep -m 1 '^Copyright ' "$license")
field ProductName flowshop
field FileDescription "$description"
field FileVersion "$version"
field ProductVersion "$version"
field LegalCopyright "$copyright"
field OriginalFilename flowshop.exe

# The numeric versions, which Windows compares: a signature, the layout's version, then the file
# and the product version as major.minor and patch.0, each half little-endian.
IFS=. read -r major minor patch <<<"$version"
le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }
numbers=$(le16 "$minor")$(le16 "$major")$(le16 0)$(le16 "$patch")
if printf '%s' "$resource" | grep -q -E "^(..)*bd04effe00000100$numbers$numbers"; then
  echo "ran: file and product version are $version.0"
else
  echo "FAIL: the fixed file and product version are not $version.0"
  failures=$((failures + 1))
fi

echo "$failures failed"
[ "$failures" = 0 ]
