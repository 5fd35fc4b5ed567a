# Sourced by build-qt.sh and by its test; defines deb_src_lines.

# deb_src_lines RELEASE FILE...
# Prints a "deb-src" line in apt's one-line format for every archive that the apt source
# FILEs use for binary packages of RELEASE. Suites count when they start with RELEASE, so that
# bookworm-updates and bookworm-security come along with bookworm. Both of apt's formats are
# read; a file is in the deb822 format when its name ends in .sources:
#   one-line:  deb [option=value ...] URI SUITE COMPONENT...
#   deb822:    stanzas of "Field: value" lines (Types, URIs, Suites, Components, Signed-By,
#              Enabled), one stanza per blank-line-separated block.
# Comments are skipped in both; so are a field's continuation lines (an inline key). FILEs
# that do not exist are left out, so that a shell pattern that matched nothing does no harm.
deb_src_lines() {
    release=$1
    shift
    for file; do
        shift
        [ -f "$file" ] && set -- "$@" "$file"
    done
    [ $# -gt 0 ] || return 0
    awk -v release="$release" '
        # One line per URI and suite of the stanza just read, then a fresh stanza.
        function end_stanza(  nu, ns, u, s, i, j, options) {
            options = signed != "" ? "[signed-by=" signed "] " : ""
            if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                nu = split(uris, u, " ")
                ns = split(suites, s, " ")
                for (i = 1; i <= nu; i++)
                    for (j = 1; j <= ns; j++)
                        if (index(s[j], release) == 1)
                            print "deb-src " options u[i] " " s[j] " " components
            }
            types = uris = suites = components = signed = enabled = ""
        }
        FNR == 1 {
            if (deb822) end_stanza()
            deb822 = FILENAME ~ /\.sources$/
        }
        /^[ \t]*#/ { next }
        # One-line: the suite follows the URI, the first word with "://" outside the options.
        !deb822 {
            if ($1 != "deb") next
            for (i = 2; i <= NF && ($i ~ /^\[/ || $i !~ /:\/\//); i++) {}
            if (i < NF && index($(i + 1), release) == 1) {
                line = $0
                sub(/^[ \t]*deb/, "deb-src", line)
                print line
            }
            next
        }
        /^[ \t]*$/ { end_stanza(); next }
        /^[ \t]/ { next }
        {
            field = tolower($1)
            sub(/:$/, "", field)
            value = $0
            sub(/^[^:]*:[ \t]*/, "", value)
            sub(/[ \t]+$/, "", value)
        }
        field == "types" { types = value }
        field == "uris" { uris = value }
        field == "suites" { suites = value }
        field == "components" { components = value }
        field == "signed-by" { signed = value }
        field == "enabled" { enabled = tolower(value) }
        END { if (deb822) end_stanza() }' "$@"
}
