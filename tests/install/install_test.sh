#!/bin/sh
# Installs the build into a temporary prefix, as a user without root does, and checks one concern of the
# installed program: its files, the batch command run from there, the menu entry with the MIME type and the
# icons, the manual page, or the Debian package made from the same build.
# Usage: install_test.sh BUILD_DIR SCENARIO VERSION WINDOW(yes|no) RESOURCES_DIR
set -u
build=$1 scenario=$2 version=$3 window=$4 resources=$5
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
share=$prefix/share

fail() { echo "FAIL ($scenario): $*"; for f in "$work"/out "$work"/err; do [ -s "$f" ] && cat "$f"; done; exit 1; }
has_file() { [ -f "$1" ] || fail "not installed: ${1#"$prefix"/}"; }
# png_size FILE: "WIDTHxHEIGHT" from the PNG header.
png_size() {
    set -- $(od -An -tu1 -j16 -N8 "$1")
    echo "$(( ($1 << 24) + ($2 << 16) + ($3 << 8) + $4 ))x$(( ($5 << 24) + ($6 << 16) + ($7 << 8) + $8 ))"
}

cmake --install "$build" --prefix "$prefix" >"$work/out" 2>"$work/err" || fail "cmake --install failed"
: >"$work/out"

case $scenario in
layout)
    has_file "$prefix/bin/morvika-calc"
    for f in blank.rtf demo.tvr ring_demo.tvr; do has_file "$share/morvika/$f"; done
    [ ! -f "$resources/pipes.csv" ] || has_file "$share/morvika/pipes.csv"
    has_file "$share/mime/packages/morvika.xml"
    has_file "$share/man/man1/morvika-calc.1.gz"
    if [ "$window" = yes ]; then
        has_file "$prefix/bin/morvika"
        has_file "$share/morvika/help/index.html"
        has_file "$share/applications/morvika.desktop"
        has_file "$share/icons/hicolor/scalable/apps/morvika.svg"
        for png in "$share"/icons/hicolor/*x*/apps/morvika.png; do
            has_file "$png"
            folder=$(basename "$(dirname "$(dirname "$png")")")
            [ "$(png_size "$png")" = "$folder" ] || fail "$folder/apps/morvika.png is $(png_size "$png")"
        done
        for size in 16 32 48 256; do has_file "$share/icons/hicolor/${size}x$size/apps/morvika.png"; done
    fi
    # Nothing of the build tree's portable layout comes along: the programs use the share folder.
    [ ! -e "$prefix/bin/blank.rtf" ] || fail "blank.rtf installed beside the programs"
    ;;
batch)
    # Run from elsewhere, the installed batch command calculates the installed demo and makes its report from
    # the installed template (there is no other copy beside it).
    cd / || fail "no root folder"
    "$prefix/bin/morvika-calc" "$share/morvika/demo.tvr" --text "$work/demo.txt" --report "$work/demo.doc" \
        >"$work/out" 2>"$work/err" || fail "exit code $?"
    [ "$(head -n 1 "$work/out")" = "Расчет произведен !" ] || fail "the demo was not calculated"
    ! grep -q '^! ' "$work/out" || fail "red lines in the summary of the demo"
    [ -s "$work/demo.txt" ] || fail "no calculation text"
    [ "$(head -c 6 "$work/demo.doc")" = '{\rtf1' ] || fail "the report is not an RTF document"
    ;;
desktop)
    [ "$window" = yes ] || { echo "no window program built: no menu entry to check"; exit 0; }
    entry=$share/applications/morvika.desktop
    has_file "$entry"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$entry" >"$work/out" 2>&1 || fail "desktop-file-validate"
    fi
    grep -qx 'Exec=morvika %f' "$entry" || fail "the entry does not pass a file to morvika"
    grep -qx 'MimeType=application/x-morvika-scheme;' "$entry" || fail "the entry does not open schemes"
    grep -qx 'Icon=morvika' "$entry" || fail "the entry has not the program's icon"
    has_file "$share/icons/hicolor/48x48/apps/morvika.png"

    mime=$share/mime/packages/morvika.xml
    if command -v xmllint >/dev/null; then xmllint --noout "$mime" 2>"$work/err" || fail "xmllint"; fi
    grep -q '<comment>Гидравлическая схема тепловой сети</comment>' "$mime" || fail "no Russian comment"
    # What the desktop makes of them: *.tvr is a Morvika scheme, and Morvika opens it.
    if command -v update-mime-database >/dev/null; then
        update-mime-database "$share/mime" >"$work/out" 2>&1 || fail "update-mime-database"
        grep -qx 'application/x-morvika-scheme:\*\.tvr' "$share/mime/globs" || fail "*.tvr is not a Morvika scheme"
    fi
    if command -v update-desktop-database >/dev/null; then
        update-desktop-database "$share/applications" >"$work/out" 2>&1 || fail "update-desktop-database"
        grep -qx 'application/x-morvika-scheme=morvika.desktop;' "$share/applications/mimeinfo.cache" ||
            fail "Morvika does not open its schemes"
    fi
    ;;
manual)
    page=$share/man/man1/morvika-calc.1.gz
    has_file "$page"
    gzip -dc "$page" >"$work/page.1" || fail "the manual page is no gzip file"
    grep -q "^\.TH MORVIKA-CALC 1 .*Morvika $version" "$work/page.1" || fail "no title with version $version"
    # Every option the batch command explains in --help is explained in the manual page too.
    "$prefix/bin/morvika-calc" --help >"$work/help" || fail "--help failed"
    for option in $(grep -o -- '--[a-z]*' "$work/help" | sort -u); do
        grep -q -- "$(echo "$option" | sed 's/-/\\\\-/g')" "$work/page.1" || fail "$option is not in the manual page"
    done
    if command -v groff >/dev/null; then
        groff -k -man -Tutf8 -ww -z "$work/page.1" 2>"$work/err" || fail "groff failed"
        [ ! -s "$work/err" ] || fail "groff warnings"
    fi
    ;;
package)
    for tool in dpkg-deb dpkg-shlibdeps file; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
    done
    cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/out" 2>"$work/err" || fail "cpack failed"
    deb=$work/package/morvika_${version}_amd64.deb
    has_file "$deb"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' >"$work/depends"
    needed="libc6 libstdc++6"
    [ "$window" = no ] || needed="$needed libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins"
    for package in $needed; do
        grep -qxF "$package" "$work/depends" || fail "Depends lacks $package: $depends"
    done
    dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
    for f in ./usr/bin/morvika-calc ./usr/share/morvika/demo.tvr ./usr/share/morvika/ring_demo.tvr \
             ./usr/share/morvika/blank.rtf \
             ./usr/share/man/man1/morvika-calc.1.gz ./usr/share/mime/packages/morvika.xml; do
        grep -qx -- "$f" "$work/contents" || fail "the package lacks $f"
    done
    if [ "$window" = yes ]; then
        for f in ./usr/bin/morvika ./usr/share/applications/morvika.desktop ./usr/share/morvika/help/index.html \
                 ./usr/share/icons/hicolor/scalable/apps/morvika.svg; do
            grep -qx -- "$f" "$work/contents" || fail "the package lacks $f"
        done
    fi
    ! grep -q '^\./usr/local' "$work/contents" || fail "the package installs into /usr/local"
    ;;
*)
    fail "unknown scenario"
    ;;
esac
echo "ok ($scenario)"
