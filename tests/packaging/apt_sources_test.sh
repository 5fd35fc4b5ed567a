#!/bin/sh
# deb_src_lines on a sample of each of apt's source formats: the deb-src lines that the
# Windows Qt build fetches Qt's source with, and none for other releases, for deb-src or
# disabled entries, or from comments.
#   apt_sources_test.sh APT_SOURCES_SH WORK_DIR
set -eu
. "$1"
work=$2
rm -rf "$work"
mkdir -p "$work"

cat > "$work/sources.list" <<'LIST'
# deb http://commented.example/debian bookworm main
deb http://one.example/debian bookworm main contrib
deb [arch=amd64 signed-by=/usr/share/keyrings/one.gpg] https://two.example/debian bookworm-updates main
deb-src http://one.example/debian bookworm main
deb http://one.example/debian trixie main
LIST
cat > "$work/debian.sources" <<'STANZAS'
Types: deb
# http://snapshot.example/archive/debian/20250520T000000Z
URIs: http://three.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://four.example/debian-security http://five.example/debian-security
Suites: bookworm-security
Components: main non-free-firmware

Types: deb
URIs: http://disabled.example/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb-src
URIs: http://sources-only.example/debian
Suites: bookworm
Components: main
STANZAS
# Its one stanza ends with the file, without a blank line; the key is written inline.
cat > "$work/inline-key.sources" <<'STANZAS'
types: deb
uris: http://six.example/debian
suites: bookworm trixie
components: main
signed-by:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZ3Jlc3Q=
 -----END PGP PUBLIC KEY BLOCK-----
STANZAS
cat > "$work/expected" <<'LINES'
deb-src http://one.example/debian bookworm main contrib
deb-src [arch=amd64 signed-by=/usr/share/keyrings/one.gpg] https://two.example/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://three.example/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://three.example/debian bookworm-updates main
deb-src http://four.example/debian-security bookworm-security main non-free-firmware
deb-src http://five.example/debian-security bookworm-security main non-free-firmware
deb-src http://six.example/debian bookworm main
LINES

deb_src_lines bookworm "$work/sources.list" "$work/none.list" "$work/debian.sources" \
    "$work/inline-key.sources" > "$work/seen"
if ! diff -u "$work/expected" "$work/seen"; then
    echo "FAIL: expected the deb-src lines in $work/expected, saw those in $work/seen"
    exit 1
fi
echo "deb_src_lines: $(wc -l < "$work/seen") deb-src lines as expected"
