// SearchPanel: the search step over a table read in place, and the panel's look.
#include "grids/search_panel.h"

#include <QApplication>
#include <algorithm>

#include "model/mem_table.h"

namespace {

// Whether `value` (UTF-8), in capital letters, begins with `wanted` (in capital letters).
bool BeginsWith(std::string_view value, const QString& wanted) {
    // Capitals are never shorter than the letters they replace: the first characters decide, as many as wanted has.
    size_t bytes = 0;
    for (qsizetype characters = 0; bytes < value.size() && characters < wanted.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(value[bytes]);
        bytes += lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    bytes = std::min(bytes, value.size());
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(bytes)).toUpper().startsWith(wanted);
}

// The first row (table order) whose `field`, in capital letters, begins with `wanted`; -1 when none does.
int FirstRowBeginningWith(const MemTable& table, int field, const QString& wanted) {
    const bool stored = field < table.storedFieldCount();
    for (int row = 0; row < table.RecordCount(); ++row) {
        if (!stored) {
            if (BeginsWith(table.textAt(row, field), wanted)) return row;
            continue;
        }
        const std::string* text = table.storedTextAt(row, field);
        if (text ? BeginsWith(*text, wanted) : BeginsWith(ValueToText(table.storedValueAt(row, field)), wanted))
            return row;
    }
    return -1;
}

}  // namespace

SearchPanel::SearchPanel(QWidget* parent) : QLabel(parent) {
    setObjectName("searchPanel");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setTextFormat(Qt::RichText);
    setIndent(4);
    endSearch();
}

void SearchPanel::endSearch() {
    searched_.clear();
    clear();
    hide();
}

void SearchPanel::setSubject(const QString& caption) {
    subject_ = caption;
    // Two lines: the caption and the text searched in bold, at least as wide as the caption.
    setFixedSize(std::max(110, fontMetrics().horizontalAdvance(caption + ":") + 16), 2 * fontMetrics().height() + 10);
    if (!searched_.isEmpty()) showSearched(searched_);
}

void SearchPanel::showSearched(const QString& searched) {
    searched_ = searched;
    setText(QString("%1:<br><b>%2</b>").arg(subject_.toHtmlEscaped(), searched.toHtmlEscaped()));
}

void SearchPanel::extendSearch(const QString& typed, int field, MemTable& table) {
    if (typed.isEmpty()) return;
    bool printable = false;
    for (QChar c : typed) printable = printable || (c.isPrint() && !c.isSpace());
    if (!printable && typed != " ") return;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !table.IsOpen() || table.RecordCount() == 0) return;

    const QString wanted = (searched_ + typed).toUpper();
    if (field < 0 || field >= static_cast<int>(table.fields().size())) return;
    // The rows are read in place; only the record found becomes current (the grids follow it).
    const int row = FirstRowBeginningWith(table, field, wanted);
    if (row >= 0) {
        table.SetRecNo(row + 1);
        showSearched(wanted);
        show();
    }
    focused->setFocus();
}
