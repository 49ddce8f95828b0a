// A Qt table model over one table of a network solution: the texts, the numbers to sort by, the design columns in
// grey and the consumers' shares of their design flow coloured.
#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include "network/network_tables.h"

// Colours of the grids.
inline const QColor kDesignColour{110, 110, 110};  // the design calculation's values
inline const QColor kShortColour{Qt::red};         // below 95 % of the design flow
inline const QColor kNearColour{0, 128, 0};        // about the design flow
inline const QColor kOverColour{Qt::blue};         // above 105 % of it

class NetworkTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a cell sorts by: the number of a number cell, the text of a text cell, nothing for an empty one.
    static constexpr int kSortRole = Qt::UserRole;

    explicit NetworkTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setTable(NetworkTable table);
    const NetworkTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows.
    static QString CellText(const NetworkCell& cell);

private:
    NetworkTable table_;
};
