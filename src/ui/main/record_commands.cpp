// The delete commands of the segment, pump and consumer tabs; each question names the record it deletes.
#include "main/main_window.h"
#include "small_windows/message_box.h"

namespace {

QString FieldText(MemTable& table, const char* field) {
    return QString::fromStdString(table.FieldByName(field).asString()).trimmed();
}

// "2-5": the segment's label, or its nodes when the label is empty.
QString SegmentLabel(MemTable& shem) {
    const QString label = FieldText(shem, "n_uch");
    if (!label.isEmpty()) return label;
    return QString("%1-%2").arg(shem.FieldByName("uz1").asInteger()).arg(shem.FieldByName("uz2").asInteger());
}

QString PumpDescription(MemTable& nasos) {
    const QString kind =
        nasos.FieldByName("tip").asInteger() == 1 ? "дополнительное сопротивление" : "подкачивающий насос";
    const QString pipe = nasos.FieldByName("mesto").asInteger() == 1 ? "обратный трубопровод" : "прямой трубопровод";
    return QString("%1 в узле %2 (%3)").arg(kind).arg(nasos.FieldByName("uz").asInteger()).arg(pipe);
}

}  // namespace

bool MainWindow::confirmDelete(const QString& question) {
    return ShowMessageBox({question}, {"   Удалить   ", "   Отмена   "}, "Удаление", MessageIcon::SignalLamp) == 1;
}

void MainWindow::deleteSegment() {
    MemTable& shem = scheme_.Shem;
    if (shem.RecordCount() == 0 || !confirmDelete("   Удалить участок " + SegmentLabel(shem) + " ?   ")) return;
    shem.Delete();
    setModified();
    setRecalcNeeded();
}

void MainWindow::deletePump() {
    MemTable& nasos = scheme_.Nasos;
    if (nasos.RecordCount() == 0 || !confirmDelete("   Удалить " + PumpDescription(nasos) + " ?   ")) return;
    nasos.Delete();
    setModified();
    setRecalcNeeded();
}

void MainWindow::deleteConsumer() {
    MemTable& abonent = scheme_.Abonent;
    if (abonent.RecordCount() == 0) return;
    const QString question = QString("   Удалить потребителя \"%1\" (узел %2) ?   ")
                                 .arg(FieldText(abonent, "potreb"))
                                 .arg(abonent.FieldByName("uz").asInteger());
    if (!confirmDelete(question)) return;
    abonent.Delete();
    abonent.SortBy("uz");
    setModified();
    setRecalcNeeded();
}
