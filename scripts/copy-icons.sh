#!/usr/bin/env bash
# Copies the Breeze icons that resources/icons/iconmap.tsv names (each at 16, 22 and 32 pixels,
# where Breeze has that size) into resources/icons/breeze/, with the licence texts.
# Needs the Debian package breeze-icon-theme; building the program does not.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
theme=${BREEZE:-/usr/share/icons/breeze}
out=$root/resources/icons/breeze
rm -rf "$out"
mkdir -p "$out"
grep -v '^#' "$root/resources/icons/iconmap.tsv" | cut -f3 | grep '^breeze/' | sort -u |
while read -r icon; do
    context=$(echo "$icon" | cut -d/ -f2)
    name=$(echo "$icon" | cut -d/ -f3)
    found=0
    for size in 16 22 32; do
        if [ -e "$theme/$context/$size/$name.svg" ]; then
            mkdir -p "$out/$context/$size"
            cp -L "$theme/$context/$size/$name.svg" "$out/$context/$size/$name.svg"
            found=1
        fi
    done
    [ $found -eq 1 ] || { echo "copy-icons: Breeze has no $icon" >&2; exit 1; }
done
cp /usr/share/doc/breeze-icon-theme/copyright "$out/COPYRIGHT"
cp /usr/share/common-licenses/LGPL-3 "$out/LICENSE.LGPL-3"
cp /usr/share/common-licenses/GPL-3 "$out/LICENSE.GPL-3"
