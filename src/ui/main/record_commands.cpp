// The record commands of the segment, pump and consumer tabs: their buttons and double-clicks, and the delete
// commands, whose questions name the record they delete.
#include <QPushButton>

#include "dialogs/data_entry_commands.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "model/segment_label.h"
#include "small_windows/message_box.h"

namespace {

// "подкачивающий насос в узле 10 (прямой трубопровод)": the current device of `devices`.
QString DeviceDescription(const DeviceTable& devices, int row) {
    // A device whose kind is anything other than ExtraResistance is described as a booster pump,
    // and a place other than Return as the forward pipe; for example, a pump on the return pipe at
    // node 10 reads "подкачивающий насос в узле 10 (обратный трубопровод)".
    const bool resistance = DeviceKindOf(devices.integerAt(row, DeviceField::Kind)) == DeviceKind::ExtraResistance;
    const bool returnPipe = DevicePlaceOf(devices.integerAt(row, DeviceField::Place)) == DevicePlace::Return;
    return QString("%1 в узле %2 (%3)")
        .arg(resistance ? "дополнительное сопротивление" : "подкачивающий насос")
        .arg(devices.integerAt(row, DeviceField::Node))
        .arg(returnPipe ? "обратный трубопровод" : "прямой трубопровод");
}

}  // namespace

void MainWindow::connectRecordCommands() {
    DataEntryCommands* entry = dataEntry_.get();
    // Pairs each button's objectName with the DataEntryCommands member it runs. button() looks
    // names up with std::map::at, so a name not in buttons_ throws std::out_of_range here.
    const std::pair<const char*, void (DataEntryCommands::*)()> commands[] = {
        {"segmentAdd", &DataEntryCommands::addSegment},         {"segmentChange", &DataEntryCommands::changeSegment},
        {"groupChange", &DataEntryCommands::groupChange},       {"segmentImport", &DataEntryCommands::importSegments},
        {"terrainButton", &DataEntryCommands::terrainHeights},  {"pumpAdd", &DataEntryCommands::addPump},
        {"pumpChange", &DataEntryCommands::changePump},         {"consumerAdd", &DataEntryCommands::addConsumer},
        {"consumerChange", &DataEntryCommands::changeConsumer}, {"consumerImport", &DataEntryCommands::importConsumers},
    };
    for (const auto& [name, command] : commands) connect(button(name), &QPushButton::clicked, entry, command);
    // A lambda rather than a direct connection, because selectDiameters needs the segment rows
    // selected at the moment of the click, sorted ascending.
    connect(button("selectDiameters"), &QPushButton::clicked, this,
            [this] { dataEntry_->selectDiameters(selectedSegmentRows()); });
    connect(button("segmentDelete"), &QPushButton::clicked, this, &MainWindow::deleteSegment);
    connect(button("pumpDelete"), &QPushButton::clicked, this, &MainWindow::deletePump);
    connect(button("consumerDelete"), &QPushButton::clicked, this, &MainWindow::deleteConsumer);
    // A double-click on a record changes it.
    connect(grid(GridKind::Segments), &QAbstractItemView::doubleClicked, entry, &DataEntryCommands::changeSegment);
    connect(grid(GridKind::Pumps), &QAbstractItemView::doubleClicked, entry, &DataEntryCommands::changePump);
    connect(grid(GridKind::Consumers), &QAbstractItemView::doubleClicked, entry, &DataEntryCommands::changeConsumer);
    // A dialog may have changed the scheme: the title shows the mark as it is now.
    connect(entry, &DataEntryCommands::finished, this, &MainWindow::updateTitle);
}

// True only when ShowMessageBox returns 1, the first button, "Удалить"; the other button gives
// false.
bool MainWindow::confirmDelete(const QString& question) {
    return ShowMessageBox({question}, {"   Удалить   ", "   Отмена   "}, "Удаление", MessageIcon::SignalLamp) == 1;
}

void MainWindow::deleteSegment() {
    SegmentTable& segments = document_.scheme().segments;
    // With an empty table nothing is asked, deleted or marked.
    if (segments.RecordCount() == 0) return;
    // RecNo() is 1-based, so RecNo() - 1 is the row of the current record, the one the question
    // names.
    const QString label = QString::fromStdString(SegmentLabelAt(segments, segments.RecNo() - 1));
    if (!confirmDelete("   Удалить участок " + label + " ?   ")) return;
    segments.Delete();
    // Only a confirmed deletion marks the scheme edited; a cancelled question leaves the marks as
    // they were.
    document_.markEdited();
}

void MainWindow::deletePump() {
    DeviceTable& devices = document_.scheme().devices;
    if (devices.RecordCount() == 0) return;
    if (!confirmDelete("   Удалить " + DeviceDescription(devices, devices.RecNo() - 1) + " ?   ")) return;
    devices.Delete();
    document_.markEdited();
}

void MainWindow::deleteConsumer() {
    ConsumerTable& consumers = document_.scheme().consumers;
    if (consumers.RecordCount() == 0) return;
    // The current record as a 0-based row: RecNo() 3 gives row 2, the same row that Delete then
    // removes.
    const int row = consumers.RecNo() - 1;
    // The name is trimmed so that padding stored in the field does not show inside the quotes.
    const QString question = QString("   Удалить потребителя \"%1\" (узел %2) ?   ")
                                 .arg(QString::fromStdString(consumers.textAt(row, ConsumerField::Name)).trimmed())
                                 .arg(consumers.integerAt(row, ConsumerField::Node));
    if (!confirmDelete(question)) return;
    consumers.Delete();
    // The remaining consumers are sorted by node again before the edit mark is set.
    consumers.sortBy(ConsumerField::Node);
    document_.markEdited();
}
