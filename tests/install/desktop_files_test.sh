#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate, and shared-mime-info takes the
# MIME description: a database built from it knows model files by name and by
# their first line.
source "$(dirname "$0")/common.sh"
packaging=$1
command -v desktop-file-validate >/dev/null || skip "desktop-file-validate not installed"
command -v update-mime-database >/dev/null || skip "update-mime-database not installed"

# Hints (two main categories, as asked for) are allowed; errors and warnings are not.
report=$(desktop-file-validate "$packaging/corvane.desktop" 2>&1) || fail "$report"
if grep -Eq "error|warning" <<<"$report"; then fail "$report"; fi
grep -qx "Exec=corvane %f" "$packaging/corvane.desktop" || fail "Exec is not 'corvane %f'"
grep -qx "MimeType=application/x-corvane-model;" "$packaging/corvane.desktop" ||
  fail "the entry does not open model files"

xmllint --noout "$packaging/corvane.xml" || fail "corvane.xml is not well-formed XML"
mkdir -p "$scratch/mime/packages"
cp "$packaging/corvane.xml" "$scratch/mime/packages/"
messages=$(update-mime-database -V "$scratch/mime" 2>&1) || fail "$messages"
if grep -Eqi "error|warning|unknown|invalid" <<<"$messages"; then fail "$messages"; fi
grep -qx "50:application/x-corvane-model:\*.svoc" "$scratch/mime/globs2" ||
  fail "no glob *.svoc in the MIME database"
grep -qa "SVOC / VEXA-2" "$scratch/mime/magic" || fail "no magic rule in the MIME database"
grep -q "application/x-corvane-model text/plain" "$scratch/mime/subclasses" ||
  fail "model files are not plain text to the MIME database"
echo "PASS"
