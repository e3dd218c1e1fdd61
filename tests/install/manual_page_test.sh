#!/usr/bin/env bash
# The manual pages format without warnings, and the page of corvane-cli
# describes every command that `corvane-cli --help` lists.
source "$(dirname "$0")/common.sh"
cli=$1
pages=$2

for page in "$pages"/corvane.1 "$pages"/corvane-cli.1; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

"$cli" --help >"$scratch/help.txt"
# The list of commands ends at the first empty line; the footer follows it.
commands=$(sed -n '/^Subcommands:/,/^$/p' "$scratch/help.txt" | awk 'NR > 1 && NF { print $1 }')
[ -n "$commands" ] || fail "no commands found in corvane-cli --help"
for command in $commands; do
  # Each command heads an entry of the COMMANDS section: `.BI "command " ARGUMENTS`.
  grep -Eq "^\.BI? \"?$command[ \"]" "$pages/corvane-cli.1" ||
    fail "corvane-cli.1 does not describe the command '$command'"
done
echo "PASS: $(echo $commands)"
