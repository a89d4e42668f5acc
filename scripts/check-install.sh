#!/usr/bin/env bash
# CI: what `cmake --install` and the .deb deliver, from a built tree.
#   scripts/check-install.sh [BUILD_DIR]    (default: build)
# Installs into a private DESTDIR under /usr, runs the installed skeinly-scan
# on the fixture site against the tree's own, validates the desktop entry,
# its icon and the AppStream metainfo, makes the two .deb packages with
# CPack and compares their files with .ci/package-files.txt (all of them) and
# .ci/package-files-skeinly-scan.txt (the command line's package, which must
# depend on no window system library); lintian must report no error and
# none of its hardening tags (build the tree with `scripts/build.sh package`,
# which takes Debian's flags from dpkg-buildflags).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
expected=$root/.ci/package-files.txt
expected_scan=$root/.ci/package-files-skeinly-scan.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage

echo "== install into a DESTDIR"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
(cd "$stage" && find . \( -type f -o -type l \) | sed 's|^\./|/|' | LC_ALL=C sort) >"$work/installed"
if ! diff -u "$expected" "$work/installed"; then
  echo "check-install: the installed files differ from $expected" >&2
  exit 1
fi

echo "== installed skeinly-scan against the tree's"
tree_scan=$(cat "$build/skeinly-scan-path.txt")
site=$root/tests/data/scan/site
for args in "--json $site/index.htm" "$site/index.htm" "--folder $site/sub $site/index.htm" \
            "$site/missing.htm" "--site $site --jobs 2" "--site $site --json --jobs 1"; do
  read -ra argv <<<"$args"  # the arguments are split on purpose
  set +e
  "$tree_scan" "${argv[@]}" >"$work/tree.out" 2>&1
  tree_status=$?
  "$stage/usr/bin/skeinly-scan" "${argv[@]}" >"$work/installed.out" 2>&1
  installed_status=$?
  set -e
  if [ "$tree_status" != "$installed_status" ] || ! cmp -s "$work/tree.out" "$work/installed.out"; then
    echo "check-install: skeinly-scan $args: installed (status $installed_status) differs from the tree's (status $tree_status)" >&2
    diff -u "$work/tree.out" "$work/installed.out" >&2 || true
    exit 1
  fi
done

echo "== the installed schema describes the installed skeinly-scan's JSON"
set +e
"$stage/usr/bin/skeinly-scan" --site "$site" --json >"$work/site.json"
set -e
/usr/bin/python3 - "$stage/usr/share/skeinly-scan/skeinly-scan-site.schema.json" "$work/site.json" <<'PY'
import json, sys
import jsonschema
schema, report = (json.load(open(path)) for path in sys.argv[1:3])
jsonschema.Draft202012Validator(schema).validate(report)
PY

echo "== desktop entry"
entry=$stage/usr/share/applications/skeinly.desktop
desktop-file-validate "$entry"
appstreamcli validate --no-net "$stage/usr/share/metainfo/org.skeinly.Skeinly.metainfo.xml"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$stage/usr/bin/${exec_line%% *}" ] || { echo "check-install: Exec=$exec_line is not an installed program" >&2; exit 1; }
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
  png=$stage/usr/share/icons/hicolor/$size/apps/$icon.png
  actual=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$png")
  [ "$actual" = "$size" ] || { echo "check-install: $png is $actual, not $size" >&2; exit 1; }
done
[ -f "$stage/usr/share/icons/hicolor/scalable/apps/$icon.svg" ]

echo "== packages"
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
: >"$work/packaged"
for name in skeinly-scan skeinly; do
  deb=$(echo "$work/package/${name}_"*.deb)
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | LC_ALL=C sort >"$work/$name.files"
  cat "$work/$name.files" >>"$work/packaged"
  echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
  dpkg-deb -f "$deb" Depends | tee "$work/$name.depends"
  set +e
  lintian --fail-on error --display-info "$deb" >"$work/lintian" 2>&1
  lintian_status=$?
  set -e
  grep -v 'running with root privileges' "$work/lintian" || true
  if [ "$lintian_status" != 0 ]; then
    echo "check-install: lintian reports errors on $(basename "$deb")" >&2
    exit 1
  fi
  if grep -q ' hardening-' "$work/lintian"; then
    echo "check-install: $(basename "$deb") is built without Debian's hardening flags (scripts/build.sh package)" >&2
    exit 1
  fi
done
LC_ALL=C sort -o "$work/packaged" "$work/packaged"
if ! diff -u "$expected" "$work/packaged"; then
  echo "check-install: the packages' files differ from $expected" >&2
  exit 1
fi
if ! diff -u "$expected_scan" "$work/skeinly-scan.files"; then
  echo "check-install: skeinly-scan's package differs from $expected_scan" >&2
  exit 1
fi
# The command line needs no window system.
if grep -Eq 'qt6|libx11|libxcb|libgl|libegl|libopengl|libxdo' "$work/skeinly-scan.depends"; then
  echo "check-install: skeinly-scan's package depends on a window system library" >&2
  exit 1
fi
