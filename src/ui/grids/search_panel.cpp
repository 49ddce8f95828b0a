// SearchPanel: the search step over a table with its controls off, and the panel's look.
#include "grids/search_panel.h"

#include <QApplication>

#include "model/mem_table.h"

SearchPanel::SearchPanel(QWidget* parent) : QLabel(parent) {
    setObjectName("searchPanel");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setFixedSize(110, 31);
    setIndent(4);
    endSearch();
}

void SearchPanel::endSearch() {
    clear();
    hide();
}

void SearchPanel::extendSearch(const QString& typed, const QString& field, QWidget* page, MemTable& table) {
    if (typed.isEmpty()) return;
    bool printable = false;
    for (QChar c : typed) printable = printable || (c.isPrint() && !c.isSpace());
    if (!printable && typed != " ") return;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !table.IsOpen() || table.RecordCount() == 0) return;

    if (parentWidget() != page) {
        setParent(page);
        hide();
    }
    const QString wanted = (text() + typed).toUpper();
    const MemTable::Bookmark start = table.GetBookmark();
    const int fieldIndex = table.fieldIndex(field.toStdString());
    if (fieldIndex < 0) return;
    bool found = false;

    // The scan runs with the grid still; only the record found (or the one we started from) is shown.
    table.DisableControls();
    for (table.First(); !table.Eof(); table.Next()) {
        const QString value = QString::fromStdString(table.textAt(table.RecNo() - 1, fieldIndex)).toUpper();
        if (value.startsWith(wanted)) {
            found = true;
            break;
        }
    }
    if (!found) {
        try {
            table.GotoBookmark(start);
        } catch (const MemTableError&) {
            // The record is gone; the cursor stays where the scan left it.
        }
    }
    table.EnableControls();

    if (found) {
        setText(wanted);
        show();
        raise();
    }
    focused->setFocus();
}
