#!/usr/bin/env bash
# Installs a build into a temporary folder and checks what the desktop gets from it.
# Usage: check-install.sh BUILD_DIR ID
set -euo pipefail
build=$1
id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

cmake --install "$build" --prefix "$root/usr" >/dev/null
fail() { echo "check-install: $*" >&2; exit 1; }

for file in bin/kvarelon share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/mime/packages/$id.xml share/man/man1/kvarelon.1.gz \
            share/bash-completion/completions/kvarelon \
            share/icons/hicolor/scalable/apps/$id.svg; do
    [ -f "$root/usr/$file" ] || fail "$file is not installed"
done

# Each PNG icon is as large as its folder says (ImageMagick's identify reads it).
count=0
for png in "$root"/usr/share/icons/hicolor/*/apps/$id.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    size=$(/usr/bin/identify -format '%wx%h' "$png")
    [ "$size" = "$folder" ] || fail "$png is $size"
    count=$((count + 1))
done
[ $count -ge 5 ] || fail "only $count PNG icons"
# The scalable icon is a well-formed SVG document with a square view box.
/usr/bin/python3 - "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" <<'PYTHON' || fail "bad SVG icon"
import sys
import xml.etree.ElementTree as ElementTree
root = ElementTree.parse(sys.argv[1]).getroot()
assert root.tag == "{http://www.w3.org/2000/svg}svg", root.tag
_, _, width, height = root.get("viewBox").split()
assert width == height, root.get("viewBox")
assert len(root.findall("{http://www.w3.org/2000/svg}path")) == 3
PYTHON

desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null

# The shared MIME database built from our type gives *.brm files that type.
update-mime-database "$root/usr/share/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
grep -q '^application/x-kvarelon-birth-list:\*\.brm$' "$root/usr/share/mime/globs" ||
    fail "*.brm is not in the MIME globs"
grep -q '^MimeType=application/x-kvarelon-birth-list;$' "$root/usr/share/applications/$id.desktop" ||
    fail "the desktop entry does not open the list files"

# bash-completion finds the completion where the prefix keeps its data, as it finds it on demand
# the first time Tab is pressed after "kvarelon".
registered=$(XDG_DATA_DIRS="$root/usr/share" bash -c \
    'source /usr/share/bash-completion/bash_completion && __load_completion kvarelon &&
     complete -p kvarelon') || fail "bash-completion does not find the completion"
[ "$registered" = "complete -F _kvarelon kvarelon" ] || fail "completion registered as $registered"

# Debian's own files are the package's alone.
for file in share/doc/kvarelon/changelog.Debian.gz share/lintian; do
    [ ! -e "$root/usr/$file" ] || fail "$file is installed, but only the Debian package has it"
done

# The manual page names the example list where this install put it.
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$root/usr/share/man/man1/kvarelon.1.gz" 2>/dev/null)
grep -qF "$root/usr/share/doc/kvarelon/examples/family.brm" <<<"$page" ||
    fail "the manual page does not name $root/usr/share/doc/kvarelon/examples/family.brm"
! grep -q "/usr/share/doc" <<<"${page//$root\/usr\/share\/doc/}" ||
    fail "the manual page names /usr/share/doc, where this install put nothing"

# The manual page formats without warnings.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \
    "$root/usr/share/man/man1/kvarelon.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page: $warnings"

# The installed program runs.
"$root/usr/bin/kvarelon" --version | grep -q '^kvarelon [0-9]' || fail "--version"
echo "check-install: all installed"
