#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that everything a desktop needs is there:
# the binary, the desktop entry with the keys desktops and file managers look for, the
# AppStream metainfo, the manual page and the icons in the hicolor sizes.
set -euo pipefail

build_dir=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

[ -x "$prefix/bin/quillnest" ] || fail "no executable bin/quillnest"

entry=$prefix/share/applications/quillnest.desktop
if [ -f "$entry" ]; then
  desktop-file-validate "$entry" || fail "desktop entry does not validate"
  for line in 'Exec=quillnest' 'Categories=System;TerminalEmulator;' 'X-TerminalArgExec=-e' \
    'X-TerminalArgDir=--working-directory' 'Actions=new-window;' '[Desktop Action new-window]' \
    'Name=Open New Window'; do
    grep -qxF -- "$line" "$entry" || fail "desktop entry lacks '$line'"
  done
else
  fail "no desktop entry"
fi

metainfo=$prefix/share/metainfo/org.quillnest.Quillnest.metainfo.xml
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >/dev/null || fail "metainfo does not validate"
  grep -qF '<launchable type="desktop-id">quillnest.desktop</launchable>' "$metainfo" ||
    fail "metainfo does not launch the desktop entry"
else
  fail "no metainfo"
fi

manual=$prefix/share/man/man1/quillnest.1
if [ -f "$manual" ]; then
  warnings=$(groff -man -ww -z "$manual" 2>&1)
  [ -z "$warnings" ] || fail "manual page: $warnings"
else
  fail "no manual page"
fi

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'
}
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/quillnest.png
  if [ -f "$icon" ]; then
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
  else
    fail "no ${size}x${size} icon"
  fi
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/quillnest.svg" ] || fail "no scalable icon"

exit $((failures > 0))
