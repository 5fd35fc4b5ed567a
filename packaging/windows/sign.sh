#!/bin/sh
# Signs a Windows program file, installer or MSI in place with Authenticode (osslsigncode):
#   sign.sh CERTIFICATE PASSWORD_FILE DESCRIPTION URL FILE
# CERTIFICATE is a PKCS#12 file with the key and its chain; PASSWORD_FILE holds its password
# (empty for none). The signing time is SOURCE_DATE_EPOCH when it is set, so that the same
# commit gives the same signed bytes.
set -eu
certificate=$1 password=$2 description=$3 url=$4 file=$5
set -- -pkcs12 "$certificate" -h sha256 -n "$description" -i "$url"
if [ -n "$password" ]; then
    set -- "$@" -readpass "$password"
fi
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    set -- "$@" -time "$SOURCE_DATE_EPOCH"
fi
rm -f "$file.signed"
osslsigncode sign "$@" -in "$file" -out "$file.signed" >/dev/null
mv -f "$file.signed" "$file"
