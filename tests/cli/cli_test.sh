#!/bin/sh
# Runs morvika-calc in one scenario and checks its exit code, standard output, standard error and files.
# Usage: cli_test.sh MORVIKA_CALC SCENARIO DEMO_SCHEME DATA_DIR
set -u
calc=$1 scenario=$2 demo=$3 data=$4
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL ($scenario): $*"; echo "--- stdout:"; cat "$work/out"; echo "--- stderr:"; cat "$work/err"; exit 1; }

# run EXPECTED_EXIT ARGS...: runs the command with its output in $work/out and $work/err.
run() {
    expected=$1; shift
    "$calc" "$@" >"$work/out" 2>"$work/err"
    code=$?
    [ "$code" -eq "$expected" ] || fail "exit code $code, expected $expected"
}
first_line_is() { [ "$(head -n 1 "$work/out")" = "$1" ] || fail "first line is not \"$1\""; }
has_line() { grep -qxF -- "$1" "$work/out" || fail "no line \"$1\""; }
no_red_lines() { ! grep -q '^! ' "$work/out" || fail "red lines in the summary"; }
one_error_line() {
    [ ! -s "$work/out" ] || fail "standard output is not empty"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line"
}

case $scenario in
demo)
    run 0 "$demo" --text "$work/demo.txt" --save "$work/saved.tvr"
    first_line_is "Расчет произведен !"
    has_line "Расчет завершен."
    no_red_lines
    [ -s "$work/demo.txt" ] || fail "no calculation text"
    grep -q '=======' "$work/demo.txt" || fail "the calculation text has no header"
    [ "$(head -c 2 "$work/demo.txt" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the text does not use CR LF"
    cp "$work/out" "$work/first_summary"
    run 0 "$work/saved.tvr"
    cmp -s "$work/out" "$work/first_summary" || fail "the saved scheme does not calculate the same"
    ;;
no_outlet_head)
    run 1 "$data/demo_no_outlet_head.tvr" --text "$work/refused.txt" --save "$work/refused.tvr"
    first_line_is "Расчет не произведен !"
    has_line "! Вы забыли ввести Выходной напор сетевого насоса !"
    has_line "! Вернитесь на закладку \"Настройки расчета\""
    [ ! -e "$work/refused.txt" ] || fail "a text file was written for a refused calculation"
    [ -s "$work/refused.tvr" ] || fail "the scheme was not saved"
    ;;
damaged)
    run 2 "$data/damaged.tvr" --text "$work/damaged.txt"
    one_error_line
    [ ! -e "$work/damaged.txt" ] || fail "a text file was written for a scheme that did not load"
    ;;
missing)
    run 2 "$work/no_such_scheme.tvr"
    one_error_line
    ;;
usage)
    run 2
    one_error_line
    run 2 "$demo" --colour
    one_error_line
    run 2 "$demo" --text
    one_error_line
    run 2 "$demo" "$demo"
    one_error_line
    run 0 --help
    grep -q -- '--save' "$work/out" || fail "the help does not explain --save"
    ;;
unwritable_text)
    run 2 "$demo" --text "$work/no_such_folder/demo.txt"
    first_line_is "Расчет произведен !"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line"
    ;;
report)
    run 0 "$demo" --report "$work/demo.doc"
    [ "$(head -c 6 "$work/demo.doc")" = '{\rtf1' ] || fail "the report is not an RTF document"
    grep -q 'zag\|\[n[0-9]' "$work/demo.doc" && fail "band or variable markup left in the report"
    run 1 "$data/demo_no_outlet_head.tvr" --report "$work/refused.doc"
    [ ! -e "$work/refused.doc" ] || fail "a report was written for a refused calculation"
    run 2 "$demo" --report "$work/no_such_folder/demo.doc"
    first_line_is "Расчет произведен !"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line"
    run 0 --help
    grep -q -- '--report' "$work/out" || fail "the help does not explain --report"
    ;;
select_diameters)
    run 0 "$demo" --select-diameters --max-loss-main 6 --max-velocity 2.5 --save "$work/sized.tvr"
    first=$(head -n 1 "$work/out")
    case $first in "Участок "*": подающий "*" -> "*" м (DN "*) ;; *) fail "the first line names no changed segment" ;; esac
    summary=$(grep -n -x "Расчет произведен !" "$work/out" | cut -d: -f1)
    [ -n "$summary" ] || fail "no summary"
    [ "$(grep -c '^Участок ' "$work/out")" -eq $((summary - 1)) ] || fail "not one line per segment before the summary"
    run 0 "$work/sized.tvr" --select-diameters --max-loss-main 6 --max-velocity 2.5
    first_line_is "Расчет произведен !"  # sized once, nothing more to change
    run 2 "$demo" --select-diameters --max-velocity 0
    one_error_line
    run 2 "$demo" --max-loss-branch 20
    one_error_line
    run 2 "$demo" --select-diameters --max-loss-main abc
    one_error_line
    run 0 --help
    grep -q -- '--select-diameters' "$work/out" || fail "the help does not explain --select-diameters"
    ;;
xlsx)
    run 0 "$demo" --xlsx "$work/demo.xlsx"
    [ "$(head -c 2 "$work/demo.xlsx")" = 'PK' ] || fail "the workbook is not a zip archive"
    unzip -l "$work/demo.xlsx" | grep -q 'xl/worksheets/sheet3.xml' || fail "the workbook lacks its third sheet"
    run 1 "$data/demo_no_outlet_head.tvr" --xlsx "$work/refused.xlsx"
    [ ! -e "$work/refused.xlsx" ] || fail "a workbook was written for a refused calculation"
    grep -q 'расчет не произведен' "$work/err" || fail "the refusal is not explained"
    run 2 "$demo" --xlsx "$work/no_such_folder/demo.xlsx"
    first_line_is "Расчет произведен !"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error is not one line"
    run 2 "$demo" --xlsx
    one_error_line
    ;;
*)
    echo "unknown scenario $scenario"; exit 1 ;;
esac
echo "PASS ($scenario)"
