// NetworkTableModel: cells as texts, sort keys and colours.
#include "network/network_table_model.h"

#include <QFont>

#include "model/number_format.h"

// Resetting the whole model lets the new table have any number of rows and columns, and it makes
// attached views and the sort proxy drop every index they held into the old table.
void NetworkTableModel::setTable(NetworkTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

// The table is flat: only the invisible root has rows, and a valid parent (a cell) has none, which
// keeps views from treating cells as tree branches.
int NetworkTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int NetworkTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.columns.size());
}

// A number cell uses its own `decimals` in FormatNumber, so columns can differ in precision. An
// Empty cell gives an empty string.
QString NetworkTableModel::CellText(const NetworkCell& cell) {
    switch (cell.kind) {
        case NetworkCell::Kind::Number:
            return QString::fromStdString(FormatNumber(cell.decimals, 0, cell.number));
        case NetworkCell::Kind::Text:
            return QString::fromStdString(cell.text);
        case NetworkCell::Kind::Empty:
            break;
    }
    return {};
}

QVariant NetworkTableModel::data(const QModelIndex& index, int role) const {
    // Indexes beyond the current table (one held across a setTable that shrank it) give an empty
    // value instead of reading past the rows.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const NetworkCell& cell = table_.rows[index.row()][index.column()];
    switch (role) {
        case Qt::DisplayRole:
            return CellText(cell);
        // Sorting by kSortRole compares number cells as doubles, so 10 comes after 9 and not
        // between 1 and 2 as the displayed texts would.
        case kSortRole:
            if (cell.kind == NetworkCell::Kind::Number) return static_cast<double>(cell.number);
            if (cell.kind == NetworkCell::Kind::Text) return QString::fromStdString(cell.text);
            return {};
        case Qt::TextAlignmentRole:
            return cell.kind == NetworkCell::Kind::Number ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                          : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // A share colour wins over the design grey: only a cell with Share::None in a design
            // column comes out grey.
            switch (cell.share) {
                case NetworkCell::Share::Short:
                    return kShortColour;
                case NetworkCell::Share::Near:
                    return kNearColour;
                case NetworkCell::Share::Over:
                    return kOverColour;
                case NetworkCell::Share::None:
                    break;
            }
            if (table_.columns[index.column()].design) return kDesignColour;
            return {};
        case Qt::FontRole:
            // Only a consumer that falls short is bold, so it stands out even without the red.
            if (cell.share == NetworkCell::Share::Short) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default:
            return {};
    }
}

QVariant NetworkTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Rows have no headings here; only sections within the table's columns are answered.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const NetworkColumn& column = table_.columns[section];
    if (role == Qt::DisplayRole) return QString::fromStdString(column.heading);
    if (role == Qt::ForegroundRole && column.design) return kDesignColour;
    if (role == Qt::ToolTipRole) return column.design ? "Значение последнего расчета по магистралям" : QVariant();
    return {};
}
