// MemTableModel: table notifications turned into model signals, cell texts, and the cursor kept in step.
#include "grids/mem_table_model.h"

#include <QAbstractItemView>
#include <QColor>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <cmath>

#include "model/number_format.h"

// For example, 1234567.5 with 3 decimals and grouping: "1234567.500" is trimmed to "1234567.5",
// then a backquote goes in every three digits left of the point, giving "1`234`567.5". A leading
// minus is never separated from the digits: "-1234" becomes "-1`234".
QString FormatCellNumber(double value, int decimals, bool grouped) {
    // NaN and infinities bypass fixed formatting and grouping.
    if (!std::isfinite(value)) return QString::number(value);
    // A negative decimal count is treated as 0.
    QString text = QString::number(value, 'f', std::max(decimals, 0));
    // Trailing zeros are trimmed only after a point, so "100" stays as it is while "2.500" becomes
    // "2.5" and "3.000" becomes "3".
    if (text.contains('.')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    // A small negative number can round to "-0.000", which trims to "-0"; it is shown as "0".
    if (text == "-0") text = "0";
    if (!grouped) return text;
    const bool negative = text.startsWith('-');
    int end = text.indexOf('.');
    if (end < 0) end = text.size();
    const int begin = negative ? 1 : 0;
    for (int pos = end - 3; pos > begin; pos -= 3) text.insert(pos, '`');
    return text;
}

MemTableModel::MemTableModel(MemTable& table, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {
    // An empty field name maps to -1. fields_ runs parallel to columns_, one entry of four table
    // indices per column.
    auto index = [this](const QString& field) { return field.isEmpty() ? -1 : table_.fieldIndex(field.toStdString()); };
    for (const GridColumn& c : columns_)
        fields_.push_back({index(c.field), index(c.headBefore), index(c.headAfter), index(c.redWhenNegative)});
    // The row count is a snapshot; after this only table notifications change it, which keeps the
    // views' count in step with what they have been told.
    rows_ = table_.IsOpen() ? table_.RecordCount() : 0;
    // The listener captures `this`, so the destructor must remove it before the model is gone.
    listenerId_ = table_.addListener([this](TableChange change, int row) { onTableChange(change, row); });
}

MemTableModel::~MemTableModel() {
    table_.removeListener(listenerId_);
}

int MemTableModel::fieldIndexOfColumn(int column) const {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return -1;
    return fields_[column].shown;
}

// Field names are matched without regard to case, and the first matching column is returned.
int MemTableModel::columnOfField(const QString& field) const {
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0) return static_cast<int>(c);
    return -1;
}

int MemTableModel::columnOfFieldIndex(int field) const {
    for (size_t c = 0; c < fields_.size(); ++c)
        if (field >= 0 && fields_[c].shown == field) return static_cast<int>(c);
    return -1;
}

int MemTableModel::tableRow(int row) const {
    if (row < 0 || row >= rows_ || !table_.IsOpen()) return -1;
    // While a removal is being announced the views still count the removed row.
    if (removedRow_ >= 0) {
        // For example, while row 3 of 10 is being removed the views still count 10 rows but the
        // table has 9: view row 3 gives -1 and view row 5 reads table row 4.
        if (row == removedRow_) return -1;
        if (row > removedRow_) --row;
    }
    return row < table_.RecordCount() ? row : -1;
}

Value MemTableModel::cellValue(int row, int column) const {
    const int field = fieldIndexOfColumn(column);
    const int r = tableRow(row);
    // An unmapped column, or a row the table no longer has, reads as an empty Value.
    if (field < 0 || r < 0) return Value{};
    return table_.valueAt(r, field);
}

double MemTableModel::floatAt(int row, int field) const {
    const int r = tableRow(row);
    return field < 0 || r < 0 ? 0.0 : ValueToFloat(table_.valueAt(r, field));
}

MemTableModel::CellLook MemTableModel::lookOf(int row, int column) const {
    const ColumnFields& f = fields_[column];
    // A differing head pair takes precedence over the red mark. A missing field reads as 0.0
    // through floatAt.
    if (f.headBefore >= 0 && floatAt(row, f.headBefore) != floatAt(row, f.headAfter)) return CellLook::HeadPair;
    if (f.redWhenNegative >= 0 && floatAt(row, f.redWhenNegative) < 0) return CellLook::Red;
    return CellLook::Plain;
}

QString MemTableModel::cellText(int row, int column) const {
    const int field = fieldIndexOfColumn(column);
    if (field < 0) return {};
    const FieldKind kind = table_.fields()[field].kind;
    const Value v = cellValue(row, column);
    const GridColumn& col = columns_[column];
    const ColumnFields& f = fields_[column];
    switch (lookOf(row, column)) {
        case CellLook::HeadPair:
            // A head pair is shown as "before/after", for example "186.286/180.286", in place of
            // the cell's own value.
            return QString::fromStdString(FormatNumber(3, 0, floatAt(row, f.headBefore)) + "/" +
                                          FormatNumber(3, 0, floatAt(row, f.headAfter)));
        case CellLook::Red:
            // A red cell shows its value with up to 15 significant digits, ignoring the column's
            // decimals and grouping.
            return QString::fromStdString(FormatGeneral(ValueToFloat(v), 15));
        case CellLook::Plain:
            break;
    }
    // An empty non-text value shows as a blank cell; text passes through to ValueToText.
    if (IsNull(v) && kind != FieldKind::Text) return QString();
    switch (kind) {
        case FieldKind::Float:
            // With blankZero set, a value of exactly 0 shows as a blank cell.
            if (col.blankZero && ValueToFloat(v) == 0) return QString();
            return FormatCellNumber(ValueToFloat(v), col.decimals, col.grouped);
        case FieldKind::Integer:
            return QString::number(ValueToInteger(v));
        case FieldKind::Boolean:
            return ValueToBoolean(v) ? QStringLiteral("да") : QStringLiteral("нет");
        case FieldKind::Text:
        case FieldKind::Date:
            return QString::fromStdString(ValueToText(v));
    }
    return {};
}

int MemTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int MemTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const {
    // Any index that is invalid or that has a parent gets no data at all.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const int field = fieldIndexOfColumn(index.column());
    if (field < 0) return {};
    const FieldKind kind = table_.fields()[field].kind;
    switch (role) {
        case Qt::DisplayRole:
            return cellText(index.row(), index.column());
        case Qt::EditRole: {
            // The edit role hands out the typed value rather than its formatted text.
            const Value v = cellValue(index.row(), index.column());
            if (IsNull(v)) return {};
            if (kind == FieldKind::Float) return ValueToFloat(v);
            if (kind == FieldKind::Integer) return ValueToInteger(v);
            if (kind == FieldKind::Boolean) return ValueToBoolean(v);
            return QString::fromStdString(ValueToText(v));
        }
        case Qt::TextAlignmentRole: {
            // Numbers stand to the right; a head pair or a red head is written from the left edge.
            const bool numeric = kind == FieldKind::Integer || kind == FieldKind::Float;
            const bool marked = lookOf(index.row(), index.column()) != CellLook::Plain;
            // Plain numbers are right-aligned; text and marked cells are left-aligned.
            return QVariant::fromValue(Qt::AlignVCenter | (numeric && !marked ? Qt::AlignRight : Qt::AlignLeft));
        }
        case Qt::ForegroundRole:
            if (lookOf(index.row(), index.column()) == CellLook::Red) return QColor(Qt::red);
            return {};
        case Qt::ToolTipRole: {
            // The tooltip callback is given the table's row, so during a removal the removed row
            // gets no tooltip.
            const int r = tableRow(index.row());
            if (!toolTip_ || r < 0) return {};
            const QString tip = toolTip_(r, index.column());
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        default:
            return {};
    }
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1 in the vertical header.
    if (orientation == Qt::Vertical) return section >= 0 && section < rows_ ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= static_cast<int>(columns_.size())) return {};
    return columns_[section].heading;
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return Qt::NoItemFlags;
    // The cells are never flagged editable, so views cannot edit through this model.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

int MemTableModel::cursorRow() const {
    if (!table_.IsOpen() || table_.RecordCount() == 0) return -1;
    // RecNo counts from 1, while view rows count from 0.
    return table_.RecNo() - 1;
}

void MemTableModel::onTableChange(TableChange change, int row) {
    switch (change) {
        case TableChange::Reset:
            // A reset re-reads the row count and then falls through to report the table's cursor
            // as moved.
            beginResetModel();
            rows_ = table_.IsOpen() ? table_.RecordCount() : 0;
            endResetModel();
            row = cursorRow();
            break;
        case TableChange::RowInserted:
            // An insert position outside 0..rows_ cannot be announced row by row, so the model
            // resets instead. Inserting at rows_ appends.
            if (row < 0 || row > rows_) return onTableChange(TableChange::Reset, -1);
            beginInsertRows({}, row, row);
            rows_ = table_.RecordCount();
            endInsertRows();
            return;
        case TableChange::RowRemoved:
            if (row < 0 || row >= rows_) return onTableChange(TableChange::Reset, -1);
            // removedRow_ is set only while beginRemoveRows runs, because the views may read rows
            // during that call. It is cleared before rows_ takes the new count.
            removedRow_ = row;
            beginRemoveRows({}, row, row);
            removedRow_ = -1;
            rows_ = table_.RecordCount();
            endRemoveRows();
            return;
        case TableChange::RowChanged:
            // The whole changed row is repainted, across all its columns.
            if (row >= 0 && row < rows_) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            return;
        case TableChange::CursorMoved:
            break;
    }
    emit cursorMoved(row);
    // Each bound view that still exists moves its current cell to the table's cursor.
    for (const auto& view : views_)
        if (view) followCursor(view, row);
}

void MemTableModel::followCursor(QAbstractItemView* view, int row) {
    QItemSelectionModel* selection = view->selectionModel();
    if (!selection || row < 0 || row >= rows_) return;
    const QModelIndex current = view->currentIndex();
    // A view already on the row is left alone, which keeps its column and avoids a needless
    // signal.
    if (current.isValid() && current.row() == row) return;
    const int column = current.isValid() ? current.column() : 0;
    // setCurrentIndex fires currentRowChanged, which lands in moveTableCursor. The flag makes that
    // call return at once, so following the table never moves the table again; the rollback clears
    // the flag on exit.
    QScopedValueRollback<bool> guard(movingCursor_, true);
    view->setCurrentIndex(index(row, column));
}

void MemTableModel::moveTableCursor(int row) {
    // While the table's controls are off a scan owns the cursor: a click must not move it.
    if (movingCursor_ || table_.ControlsDisabled() || !table_.IsOpen()) return;
    // The cursor moves only in browse state, not while a record is being edited or inserted.
    if (table_.state() != MemTable::State::Browse) return;
    // A row outside the table, or the row the cursor is already on, changes nothing.
    if (row < 0 || row >= table_.RecordCount() || row == table_.RecNo() - 1) return;
    // The table's notification brings the other views along.
    table_.SetRecNo(row + 1);
}

void MemTableModel::bindView(QAbstractItemView* view) {
    views_.emplace_back(view);
    // The view must already have its model, since its selection model is connected here. A user's
    // move of the current row is turned into a table cursor move.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) moveTableCursor(current.row());
            });
    // A newly bound view starts on the table's current row.
    followCursor(view, cursorRow());
}
