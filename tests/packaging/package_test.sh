#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# package_test.sh BUILD-DIR SCRATCH-DIR FILE-LIST VERSION CONTACT-ADDRESS
# Builds the Debian package with CPack into a scratch directory and checks its
# name, version, dependencies and file list, the linking of its program, that
# its copyright file and changelog are the ones Debian reads, and that the one
# mail address it names anywhere is the project's.
set -euo pipefail
build=$1 scratch=$2 expected=$3 version=$4 contact=$5
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v dpkg-shlibdeps >/dev/null ||
  fail "dpkg-shlibdeps is missing: install the Debian package dpkg-dev (scripts/setup does)"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }

deb=$scratch/pindrel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$scratch"; fail "no $(basename "$deb")"; }

dpkg-deb -I "$deb" control
[ "$(dpkg-deb -f "$deb" Package)" = pindrel ] || fail "the package is not named pindrel"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# Libraries the binary links, found by dpkg-shlibdeps (libcurl4 among them),
# and what Qt loads without linking: its platform plugins, its Chinese texts
# and a CJK font. Qt's public API alone is used, so no one Qt build is asked
# for.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ",|" "\n\n" <<<"$depends" | sed "s/(.*//; s/ //g")
for needed in libqt6widgets6 libqt6network6 libsystemd0 libqt6core6 libcurl4 qt6-qpa-plugins \
  qt6-translations-l10n fonts-wqy-microhei; do
  grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done
! grep -qxF qt6-base-abi <<<"$names" || fail "Depends pins one Qt build: $depends"
grep -qF "libcurl4 (>= 7.87.0)" <<<"$depends" || fail "Depends allows a libcurl before 7.87: $depends"

contents=$(dpkg-deb -c "$deb")
awk '$1 ~ /^-/ { print $6 }' <<<"$contents" | sed 's|^\./usr/||' | LC_ALL=C sort \
  >"$scratch/files.txt"
diff -u "$expected" "$scratch/files.txt" || fail "the package's files differ from $expected"
grep -qE '^-rwxr-xr-x root/root .* \./usr/bin/pindrel$' <<<"$contents" ||
  fail "usr/bin/pindrel is not an executable owned by root"

unpacked=$scratch/unpacked
dpkg-deb -x "$deb" "$unpacked"
program=$unpacked/usr/bin/pindrel
dynamic=$(readelf --dynamic "$program")
if grep -E '\((RUNPATH|RPATH)\)' <<<"$dynamic"; then
  fail "usr/bin/pindrel keeps a library search path"
fi
grep -qE '\(FLAGS\).*BIND_NOW' <<<"$dynamic" || fail "usr/bin/pindrel is not linked with -z now"
readelf --program-headers "$program" | grep -q GNU_RELRO ||
  fail "usr/bin/pindrel is not linked with -z relro"

doc=$unpacked/usr/share/doc/pindrel
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "usr/share/doc/pindrel/copyright is not in the machine-readable format"
gunzip --stdout "$doc/changelog.Debian.gz" >"$scratch/changelog"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -SVersion)" = "$version" ] ||
  fail "the changelog's newest entry is not for $version"

# The maintainer, the upstream contact and the changelog's signature are the
# project's, and no other address (a committer's, say) is in any file; a
# path or web address such as .../screenshot@2x.png is no mail address.
developers="The Pindrel developers <$contact>"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$developers" ] ||
  fail "the Maintainer is not $developers: $(dpkg-deb -f "$deb" Maintainer)"
grep -qxF "Upstream-Contact: $developers" "$doc/copyright" ||
  fail "usr/share/doc/pindrel/copyright does not name $developers as Upstream-Contact"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -SMaintainer)" = "$developers" ] ||
  fail "the changelog's newest entry is not signed by $developers"
addresses=$(
  {
    dpkg-deb -I "$deb" control
    find "$unpacked" -type f -name '*.gz' -exec gunzip --stdout {} +
    find "$unpacked" -type f ! -name '*.gz' -exec cat {} +
  } | grep -aoE '(^|[^/[:alnum:]._%+-])[[:alnum:]._%+-]+@[[:alnum:]-]+(\.[[:alnum:]-]+)+' |
    sed -E 's/^[^[:alnum:]._%+-]//' | LC_ALL=C sort -u
)
[ "$addresses" = "$contact" ] || fail "the package names other mail addresses than $contact: $addresses"
echo "$(basename "$deb") is complete"
