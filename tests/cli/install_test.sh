#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs: the programs, the
# fonts, the desktop entry, the icons, the AppStream metadata, the MIME type and the man page;
# then runs the installed rovalesh-cli from a copy of the prefix, away from the build and source.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.rovalesh.Rovalesh
for f in bin/rovalesh bin/rovalesh-cli share/rovalesh/fonts/slav47.ttf share/rovalesh/fonts/slav49.ttf \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/man/man1/rovalesh-cli.1.gz share/man/man1/rovalesh.1.gz \
         share/doc/rovalesh/copyright share/doc/rovalesh/changelog.gz; do
  [ -s "$prefix/$f" ] || { echo "missing: $f"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$png" ] || { echo "missing icon $size"; exit 1; }
  # The PNG header holds the width and height at bytes 16..23.
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = "$size $size" ] ||
    { echo "icon $size has the wrong size"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
grep -q 'MimeType=application/x-rovalesh-document;' "$prefix/share/applications/$id.desktop"
xmllint --noout "$prefix/share/mime/packages/$id.xml"
# The window is matched to its launcher by the class its program name gives it.
grep -qx 'StartupWMClass=rovalesh' "$prefix/share/applications/$id.desktop"
for page in rovalesh rovalesh-cli; do
  warnings=$(zcat "$prefix/share/man/man1/$page.1.gz" | groff -K utf8 -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || { echo "man page $page: $warnings"; exit 1; }
done

# A moved copy: nothing may point back into the build or the source tree.
moved=$scratch/moved
cp -a "$prefix" "$moved"
if strings "$moved/bin/rovalesh-cli" "$moved/bin/rovalesh" | grep -qF "$(cd "$build/.." && pwd)/resources"; then
  echo "the programs refer to the source tree"; exit 1
fi
cd "$scratch"
"$moved/bin/rovalesh-cli" --version | grep -qx 'rovalesh-cli [0-9.]*'
"$moved/bin/rovalesh-cli" report date --date 2021-09-25 --time 09:05:00 -o "$scratch/date.pdf"
head -c 5 "$scratch/date.pdf" | grep -q '%PDF-'
# The numeral is drawn in the private font: the same picture as the build's proves the installed
# program found its fonts under share/rovalesh.
"$moved/bin/rovalesh-cli" picture titlo --number 1992 -o "$scratch/installed.png"
"$build/cli/rovalesh-cli" picture titlo --number 1992 -o "$scratch/built.png"
cmp -s "$scratch/installed.png" "$scratch/built.png" || { echo "the installed program draws without its fonts"; exit 1; }
echo "installed into $prefix: all files present and valid"
