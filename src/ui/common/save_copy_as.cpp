/*
 * Copies a document the program has already written to a place the user picks. The file dialog
 * supplies the name, and a missing suffix is added. An existing file is replaced only after the
 * user agrees, and a failed copy is reported with its reason.
 */
#include "common/save_copy_as.h"

#include <QFileInfo>
#include <QStringList>

#include "common/file_dialogs.h"
#include "model/atomic_file.h"
#include "small_windows/message_box.h"

bool SaveCopyAs(QWidget* parent, const QString& made, const QString& start, const SaveCopyAsText& text) {
    const QString chosen = AskSaveFileName(parent, text.caption, start, text.filter).trimmed();
    if (chosen.isEmpty()) return false;
    // A name typed as "report" becomes "report.doc" for the extension "doc"; "report.rtf" keeps
    // its own suffix.
    const QString path = QFileInfo(chosen).suffix().isEmpty() ? chosen + "." + text.extension : chosen;
    if (QFileInfo::exists(path)) {
        const int answer = ShowMessageBox({"Файл " + path + " уже существует", "Перезаписать ?"},
                                          {"  Перезаписать  ", "    Отмена    "}, "Запись", MessageIcon::InfoSign);
        if (answer != 1) return false;
    }
    if (CopyFileAtomically(made.toStdString(), path.toStdString())) return true;
    const QString reason = QString::fromStdString(FileWriteProblemText(LastFileWriteProblem()));
    ShowMessageBox({text.failure, path, reason}, {"      Ок      "}, "Ошибка", MessageIcon::SignalLamp);
    return false;
}
