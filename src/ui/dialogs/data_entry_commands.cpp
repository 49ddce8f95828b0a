// The main window's add and change commands for segments, pumps and consumers, the group change and the terrain
// heights, served by the data-entry dialogs.
#include "dialogs/data_entry_commands.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "common/program_pipe_catalogue.h"
#include "dialogs/consumer_editor.h"
#include "dialogs/csv_import_dialog.h"
#include "dialogs/diameter_selection_dialog.h"
#include "dialogs/group_change.h"
#include "dialogs/pump_editor.h"
#include "dialogs/segment_editor.h"
#include "dialogs/terrain_heights.h"
#include "main/main_window.h"
#include "main/settings_page.h"
#include "small_windows/message_box.h"
#include "small_windows/ui_wait_reporter.h"

namespace {

// The dialogs of one main window, created with it. The hooks own them, so they go before the window's scheme
// tables, which their lists are bound to.
struct DataEntryDialogs {
    explicit DataEntryDialogs(MainWindow& window) {
        Scheme& scheme = window.scheme();
        auto schemeKind = [&window] { return window.settingsPage()->schemeKindChoice->itemIndex(); };
        segmentEditor = std::make_unique<SegmentEditor>(scheme, schemeKind, &window);
        consumerEditor = std::make_unique<ConsumerEditor>(scheme, &window);
        groupChange = std::make_unique<GroupChange>(scheme, schemeKind, &window);
        pumpEditor = std::make_unique<PumpEditor>(scheme, schemeKind, &window);
        terrainHeights = std::make_unique<TerrainHeights>(scheme, progress, &window);
        diameterSelection = std::make_unique<DiameterSelectionDialog>(scheme, &window);
        segmentImport = std::make_unique<CsvImportDialog>(scheme, ImportTarget::Segments, &window);
        consumerImport = std::make_unique<CsvImportDialog>(scheme, ImportTarget::Consumers, &window);
    }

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
using Dialogs = std::shared_ptr<DataEntryDialogs>;

// Shows `editor` in `mode`; true when it closed with OK.
template <class Editor>
bool Confirmed(Editor& editor, EditMode mode) {
    editor.setMode(mode);
    return editor.exec() == QDialog::Accepted;
}

void EditSegment(const Dialogs& d, MainWindow& w, EditMode mode) {
    if (mode == EditMode::Change && w.scheme().Shem.RecordCount() == 0) return;
    if (Confirmed(*d->segmentEditor, mode)) WriteSegment(w.scheme(), d->segmentEditor->entry(), mode);
}

void EditPump(const Dialogs& d, MainWindow& w, EditMode mode) {
    if (mode == EditMode::Change && w.scheme().Nasos.RecordCount() == 0) return;
    if (Confirmed(*d->pumpEditor, mode)) WritePump(w.scheme(), d->pumpEditor->entry(), mode);
}

void EditConsumer(const Dialogs& d, MainWindow& w, EditMode mode) {
    if (mode == EditMode::Change && w.scheme().Abonent.RecordCount() == 0) return;
    if (Confirmed(*d->consumerEditor, mode)) WriteConsumer(w.scheme(), d->consumerEditor->entry(), mode);
}

void SelectDiameters(const Dialogs& d, MainWindow& w) {
    if (w.scheme().Shem.RecordCount() == 0) {
        ShowMessageBox({"В схеме нет участков: подбирать диаметры не для чего."}, {"   Ok   "}, "Подбор диаметров",
                       MessageIcon::InfoSign);
        return;
    }
    const PipeCatalogue* catalogue = UsablePipeCatalogue();
    if (!catalogue) return;
    d->diameterSelection->run(w.calcSettings(), w.settingsFile(), w.selectedSegmentRows(), *catalogue);
}

// The folder the import's file dialogs start in: the open scheme's.
QString SchemeFolder(MainWindow& w) {
    return QFileInfo(QString::fromStdString(w.scheme().path)).absolutePath();
}

}  // namespace

void InstallDataEntryDialogs(MainWindow& window) {
    auto d = std::make_shared<DataEntryDialogs>(window);
    EditorHooks hooks;
    hooks.addSegment = [d](MainWindow& w) { EditSegment(d, w, EditMode::Add); };
    hooks.changeSegment = [d](MainWindow& w) { EditSegment(d, w, EditMode::Change); };
    hooks.addPump = [d](MainWindow& w) { EditPump(d, w, EditMode::Add); };
    hooks.changePump = [d](MainWindow& w) { EditPump(d, w, EditMode::Change); };
    hooks.addConsumer = [d](MainWindow& w) { EditConsumer(d, w, EditMode::Add); };
    hooks.changeConsumer = [d](MainWindow& w) { EditConsumer(d, w, EditMode::Change); };
    hooks.groupChange = [d](MainWindow& w) {
        if (w.scheme().Shem.RecordCount() > 0) d->groupChange->exec();
    };
    hooks.terrainHeights = [d](MainWindow&) { d->terrainHeights->exec(); };
    hooks.selectDiameters = [d](MainWindow& w) { SelectDiameters(d, w); };
    hooks.importSegments = [d](MainWindow& w) { d->segmentImport->run(w.calcSettings(), SchemeFolder(w)); };
    hooks.importConsumers = [d](MainWindow& w) { d->consumerImport->run(w.calcSettings(), SchemeFolder(w)); };
    window.setEditorHooks(std::move(hooks));
}
