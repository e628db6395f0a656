#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts both programs from another folder
# with a fresh HOME, as a new user of an installed package would.
set -euo pipefail
build=$1
cmake=$2
tmp=$(mktemp -d)
trap 'kill "${gui:-0}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/prefix" >/dev/null
p=$tmp/prefix
for f in bin/orvandel bin/orvandel-cli lib/orvandel/Internal.dll share/orvandel/Define.lst \
  share/orvandel/Orvandel.CFG share/applications/org.orvandel.Orvandel.desktop \
  share/icons/hicolor/scalable/apps/org.orvandel.Orvandel.svg \
  share/mime/packages/org.orvandel.Orvandel.xml share/metainfo/org.orvandel.Orvandel.metainfo.xml; do
  [ -e "$p/$f" ] || fail "not installed: $f"
done
desktop-file-validate "$p/share/applications/org.orvandel.Orvandel.desktop"
grep -qx 'StartupWMClass=Orvandel' "$p/share/applications/org.orvandel.Orvandel.desktop" ||
  fail "the desktop entry names no StartupWMClass"
# The PNG icons, when the build had rsvg-convert to draw them.
if command -v rsvg-convert >/dev/null; then
  for size in 16 32 48 256; do
    f=$p/share/icons/hicolor/${size}x${size}/apps/org.orvandel.Orvandel.png
    [ -s "$f" ] || fail "not installed: ${f#"$p"/}"
  done
fi
appstreamcli validate --no-net "$p/share/metainfo/org.orvandel.Orvandel.metainfo.xml" >/dev/null
# The MIME type compiles, and a native map is recognised by its name.
update-mime-database "$p/share/mime"
grep -q 'application/x-orvandel-map' "$p/share/mime/globs2" || fail "*.mgn not in the MIME globs"

mkdir -p "$tmp/home" "$tmp/elsewhere"
cd "$tmp/elsewhere"
export HOME=$tmp/home
unset XDG_DATA_HOME ORVANDEL_HOME
user=$HOME/.local/share/orvandel

"$p/bin/orvandel" --version | grep -q '^orvandel ' || fail "orvandel --version"
"$p/bin/orvandel-cli" generate --template Standard --size 1000 --races 3 --planets 40 game.mgn
[ -f game.mgn ] || fail "orvandel-cli wrote no map"
[ -f "$user/Define.lst" ] && [ -f "$user/Orvandel.CFG" ] && [ -d "$user/Maps" ] ||
  fail "per-user folder not seeded"
[ -e "$user/DLLs/Internal.dll" ] || fail "no plug-in in the per-user folder"
[ ! -e Define.lst ] || fail "files written to the current folder"
"$p/bin/orvandel-cli" info game.mgn | grep -q 'Standard' || fail "orvandel-cli info"

# The window program reaches its generation dialog in the per-user folder.
QT_QPA_PLATFORM=offscreen ORVANDEL_STARTUP_PROBE=1 "$p/bin/orvandel" 2>"$tmp/gui.err" &
gui=$!
for _ in $(seq 1 100); do
  grep -q 'startup to generation dialog' "$tmp/gui.err" && break
  kill -0 "$gui" 2>/dev/null || { cat "$tmp/gui.err" >&2; fail "orvandel ended at start-up"; }
  sleep 0.1
done
grep -q 'startup to generation dialog' "$tmp/gui.err" || fail "no generation dialog"
echo "installed programs work from another folder"
