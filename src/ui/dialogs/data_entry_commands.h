// DataEntryCommands: the record commands of the segment, pump and consumer tabs that a data-entry dialog serves
// (add, change, group change, terrain heights, diameter selection, imports).
#pragma once

#include <QObject>
#include <memory>
#include <vector>

class QWidget;
class SchemeDocument;
class SettingsPage;

class DataEntryCommands : public QObject {
    Q_OBJECT
public:
    // Creates the dialogs once, over the document's scheme and owned by `window`; the settings tab says the scheme
    // kind and the settings the commands work with at the moment each one runs.
    DataEntryCommands(SchemeDocument& document, const SettingsPage& settings, QWidget* window);
    ~DataEntryCommands() override;

    // Each editor is shown modally in add mode, or in change mode on the current record when there is one; after
    // "Записать" the record is written and the marks set.
    void addSegment();
    void changeSegment();
    void addPump();
    void changePump();
    void addConsumer();
    void changeConsumer();
    void groupChange();     // "Групповое изменение", when there are segments
    void terrainHeights();  // "Ввод геодезических высот рельефа местности"
    // "Подбор диаметров" for every segment, or for `selectedRows` (0-based) when the user chose them.
    void selectDiameters(const std::vector<int>& selectedRows);
    void importSegments();   // "Импорт из CSV…" of the segment tab
    void importConsumers();  // "Импорт из CSV…" of the consumer tab

signals:
    // A command ended; it may have changed the scheme and its marks.
    void finished();

private:
    struct Dialogs;

    SchemeDocument& document_;
    const SettingsPage& settings_;
    std::unique_ptr<Dialogs> dialogs_;
};
