// DataEntryCommands: each command shows its dialog over the open scheme and writes what was entered.
#include "dialogs/data_entry_commands.h"

#include "common/program_pipe_catalogue.h"
#include "dialogs/consumer_editor.h"
#include "dialogs/csv_import_dialog.h"
#include "dialogs/diameter_selection_dialog.h"
#include "dialogs/group_change.h"
#include "dialogs/pump_editor.h"
#include "dialogs/segment_editor.h"
#include "dialogs/terrain_heights.h"
#include "main/scheme_document.h"
#include "main/settings_page.h"
#include "small_windows/message_box.h"
#include "small_windows/ui_wait_reporter.h"

namespace {

// Shows `editor` in `mode`; true when it closed with "Записать".
template <class Editor>
bool Confirmed(Editor& editor, EditMode mode) {
    // The mode is set before exec, so showEvent refills the fields and sets the caption for it.
    editor.setMode(mode);
    // Any other way of closing, such as Cancel or the close button, counts as not confirmed.
    return editor.exec() == QDialog::Accepted;
}

}  // namespace

// All the dialogs are built once, with the commands, and every command reuses the same one, so a
// dialog keeps its size and place between uses.
struct DataEntryCommands::Dialogs {
    Dialogs(Scheme& scheme, const SettingsPage& settings, QWidget* window) {
        // Reads the settings each time it is called, so the editors see the current scheme kind
        // rather than the one at construction; the SettingsPage has to outlive the dialogs.
        auto schemeKind = [&settings] { return settings.values().schemeKind; };
        segmentEditor = std::make_unique<SegmentEditor>(scheme, schemeKind, window);
        consumerEditor = std::make_unique<ConsumerEditor>(scheme, window);
        groupChange = std::make_unique<GroupChange>(scheme, schemeKind, window);
        pumpEditor = std::make_unique<PumpEditor>(scheme, schemeKind, window);
        // progress is a member, already constructed when this body runs, and it lives as long as
        // the dialog it is given to.
        terrainHeights = std::make_unique<TerrainHeights>(scheme, progress, window);
        diameterSelection = std::make_unique<DiameterSelectionDialog>(scheme, window);
        segmentImport = std::make_unique<CsvImportDialog>(scheme, ImportTarget::Segments, window);
        consumerImport = std::make_unique<CsvImportDialog>(scheme, ImportTarget::Consumers, window);
    }

    // Shared wait reporter, given only to the terrain heights dialog.
    UiWaitReporter progress;
    std::unique_ptr<SegmentEditor> segmentEditor;
    std::unique_ptr<ConsumerEditor> consumerEditor;
    std::unique_ptr<GroupChange> groupChange;
    std::unique_ptr<PumpEditor> pumpEditor;
    std::unique_ptr<TerrainHeights> terrainHeights;
    std::unique_ptr<DiameterSelectionDialog> diameterSelection;
    std::unique_ptr<CsvImportDialog> segmentImport;
    std::unique_ptr<CsvImportDialog> consumerImport;
};

DataEntryCommands::DataEntryCommands(SchemeDocument& document, const SettingsPage& settings, QWidget* window)
    : document_(document),
      settings_(settings),
      dialogs_(std::make_unique<Dialogs>(document.scheme(), settings, window)) {}

// Defined here, where Dialogs is a complete type, so that the unique_ptr can delete it.
DataEntryCommands::~DataEntryCommands() = default;

// The scheme is written only after "Записать"; finished is emitted after a cancel as well.
void DataEntryCommands::addSegment() {
    if (Confirmed(*dialogs_->segmentEditor, EditMode::Add))
        WriteSegment(document_.scheme(), dialogs_->segmentEditor->entry(), EditMode::Add);
    emit finished();
}

void DataEntryCommands::changeSegment() {
    // The change commands do nothing on an empty table and return without emitting finished, since
    // there is no current record to edit.
    if (document_.scheme().segments.RecordCount() == 0) return;
    if (Confirmed(*dialogs_->segmentEditor, EditMode::Change))
        WriteSegment(document_.scheme(), dialogs_->segmentEditor->entry(), EditMode::Change);
    emit finished();
}

void DataEntryCommands::addPump() {
    if (Confirmed(*dialogs_->pumpEditor, EditMode::Add))
        WriteDevice(document_.scheme(), dialogs_->pumpEditor->entry(), EditMode::Add);
    emit finished();
}

void DataEntryCommands::changePump() {
    if (document_.scheme().devices.RecordCount() == 0) return;
    if (Confirmed(*dialogs_->pumpEditor, EditMode::Change))
        WriteDevice(document_.scheme(), dialogs_->pumpEditor->entry(), EditMode::Change);
    emit finished();
}

void DataEntryCommands::addConsumer() {
    if (Confirmed(*dialogs_->consumerEditor, EditMode::Add))
        WriteConsumer(document_.scheme(), dialogs_->consumerEditor->entry(), EditMode::Add);
    emit finished();
}

void DataEntryCommands::changeConsumer() {
    if (document_.scheme().consumers.RecordCount() == 0) return;
    if (Confirmed(*dialogs_->consumerEditor, EditMode::Change))
        WriteConsumer(document_.scheme(), dialogs_->consumerEditor->entry(), EditMode::Change);
    emit finished();
}

// The dialog's result is not checked; finished follows any close of the dialog.
void DataEntryCommands::groupChange() {
    if (document_.scheme().segments.RecordCount() == 0) return;
    dialogs_->groupChange->exec();
    emit finished();
}

void DataEntryCommands::terrainHeights() {
    dialogs_->terrainHeights->exec();
    emit finished();
}

// Returns without emitting finished when there are no segments or no usable catalogue; in both
// cases the user has already been told why.
void DataEntryCommands::selectDiameters(const std::vector<int>& selectedRows) {
    if (document_.scheme().segments.RecordCount() == 0) {
        ShowMessageBox({"В схеме нет участков: подбирать диаметры не для чего."}, {"   Ok   "}, "Подбор диаметров",
                       MessageIcon::InfoSign);
        return;
    }
    const PipeCatalogue* catalogue = UsablePipeCatalogue();
    // UsablePipeCatalogue has already said why there is no catalogue, so nothing more is shown
    // here.
    if (!catalogue) return;
    // The selected rows, the settings and the settings file are handed on as they are; the dialog
    // uses the catalogue only for the length of this run.
    dialogs_->diameterSelection->run(settings_.values(), document_.settingsFile(), selectedRows, *catalogue);
    emit finished();
}

// The same import dialog is reused each time; run clears the previous file and preview first.
void DataEntryCommands::importSegments() {
    // The import's file dialogs start in the open scheme's folder.
    dialogs_->segmentImport->run(settings_.values(), document_.folder());
    emit finished();
}

// Works the same way as importSegments, on the consumer table's dialog, starting in the open
// scheme's folder.
void DataEntryCommands::importConsumers() {
    dialogs_->consumerImport->run(settings_.values(), document_.folder());
    emit finished();
}
