// The delete commands of the segment, pump and consumer tabs.
#include "main/main_window.h"
#include "small_windows/message_box.h"

bool MainWindow::confirmDelete(const QString& question) {
    return ShowMessageBox({question}, {"   Удалить   ", "   Отмена   "}, "Удаление", MessageIcon::SignalLamp) == 1;
}

void MainWindow::deleteSegment() {
    if (scheme_.Shem.RecordCount() == 0 || !confirmDelete("   Удалить участок ?   ")) return;
    scheme_.Shem.Delete();
    setModified();
    setRecalcNeeded();
}

void MainWindow::deletePump() {
    if (scheme_.Nasos.RecordCount() == 0 || !confirmDelete("   Удалить подкачивающий насос ?   ")) return;
    scheme_.Nasos.Delete();
    setModified();
    setRecalcNeeded();
}

void MainWindow::deleteConsumer() {
    if (scheme_.Abonent.RecordCount() == 0 || !confirmDelete("   Удалить потребителя ?   ")) return;
    scheme_.Abonent.Delete();
    scheme_.Abonent.SortBy("uz");
    setModified();
    setRecalcNeeded();
}
