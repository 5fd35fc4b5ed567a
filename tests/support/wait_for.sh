# Waiting on a condition with a deadline, for the shell scripts that drive the real program.
# Source it: . tests/support/wait_for.sh

# wait_for <tenths> <command> [<argument>...]: runs the command every tenth of a second until
# it succeeds; fails once <tenths> tenths of a second have passed without.
wait_for() {
    tenths=$1
    shift
    until "$@"; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || return 1
        sleep 0.1
    done
}
