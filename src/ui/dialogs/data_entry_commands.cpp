// The main window's add and change commands for segments, pumps and consumers, the group change and the terrain
// heights, served by the data-entry dialogs.
#include "dialogs/data_entry_commands.h"

#include <memory>

#include "dialogs/consumer_editor.h"
#include "dialogs/group_change.h"
#include "dialogs/pump_editor.h"
#include "dialogs/segment_editor.h"
#include "dialogs/terrain_heights.h"
#include "main/main_window.h"
#include "main/settings_page.h"
#include "small_windows/ui_wait_reporter.h"

namespace {

// The dialogs of one main window, created with it. The hooks own them, so they go before the window's scheme
// tables, which their lists are bound to.
struct DataEntryDialogs {
    explicit DataEntryDialogs(TForm1& window) {
        Scheme& scheme = window.scheme();
        auto schemeKind = [&window] { return window.settingsPage()->RadioGroup1->itemIndex(); };
        shema = std::make_unique<TShema>(scheme, schemeKind, &window);
        potreb = std::make_unique<TPotreb>(scheme, &window);
        grup = std::make_unique<TGrup>(scheme, schemeKind, &window);
        naso = std::make_unique<TNaso>(scheme, schemeKind, &window);
        relef = std::make_unique<TRelef>(scheme, progress, &window);
    }

    UiWaitReporter progress;
    std::unique_ptr<TShema> shema;
    std::unique_ptr<TPotreb> potreb;
    std::unique_ptr<TGrup> grup;
    std::unique_ptr<TNaso> naso;
    std::unique_ptr<TRelef> relef;
};
using Dialogs = std::shared_ptr<DataEntryDialogs>;

// Shows `dialog` with `caption`; true when it closed with OK.
bool Confirmed(QDialog* dialog, const char* caption) {
    dialog->setWindowTitle(caption);
    return dialog->exec() == QDialog::Accepted;
}

void EditSegment(const Dialogs& d, TForm1& w, bool add) {
    if (!add && w.scheme().Shem.RecordCount() == 0) return;
    if (Confirmed(d->shema.get(), add ? "Добавление нового участка схемы" : "Изменение характеристик участка схемы"))
        WriteSegment(w.scheme(), d->shema->entry(), add);
}

void EditPump(const Dialogs& d, TForm1& w, bool add) {
    if (!add && w.scheme().Nasos.RecordCount() == 0) return;
    if (Confirmed(d->naso.get(), add ? "Добавление нового насоса" : "Изменение характеристик насоса"))
        WritePump(w.scheme(), d->naso->entry(), add);
}

void EditConsumer(const Dialogs& d, TForm1& w, bool add) {
    if (!add && w.scheme().Abonent.RecordCount() == 0) return;
    if (Confirmed(d->potreb.get(), add ? "Добавление нового потребителя" : "Изменение потребителя"))
        WriteConsumer(w.scheme(), d->potreb->entry(), add);
}

}  // namespace

void InstallDataEntryDialogs(TForm1& window) {
    auto d = std::make_shared<DataEntryDialogs>(window);
    EditorHooks hooks;
    hooks.addSegment = [d](TForm1& w) { EditSegment(d, w, true); };
    hooks.changeSegment = [d](TForm1& w) { EditSegment(d, w, false); };
    hooks.addPump = [d](TForm1& w) { EditPump(d, w, true); };
    hooks.changePump = [d](TForm1& w) { EditPump(d, w, false); };
    hooks.addConsumer = [d](TForm1& w) { EditConsumer(d, w, true); };
    hooks.changeConsumer = [d](TForm1& w) { EditConsumer(d, w, false); };
    hooks.groupChange = [d](TForm1& w) {
        if (w.scheme().Shem.RecordCount() > 0) d->grup->exec();
    };
    hooks.terrainHeights = [d](TForm1&) { d->relef->exec(); };
    window.setEditorHooks(std::move(hooks));
}
