// Open and save file dialogs behind a hook tests can answer.
#include "common/file_dialogs.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

FileDialogAnswerer& Answerer() {
    static FileDialogAnswerer answerer;
    return answerer;
}

// The extension of the filter's first pattern ("Гидравлические сети (*.tvr)" gives "tvr"), added to a name
// typed without one.
QString DefaultSuffix(const QString& filter) {
    const QRegularExpressionMatch match = QRegularExpression("\\*\\.(\\w+)").match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString AskFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter, bool save) {
    if (Answerer()) return Answerer()(caption);
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(DefaultSuffix(filter));
    // A name typed without an extension takes the one of the file type chosen in the dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(DefaultSuffix(chosen)); });
    // The program asks its own question before overwriting a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

}  // namespace

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
    return AskFileName(parent, caption, folder, filter, false);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
    return AskFileName(parent, caption, folder, filter, true);
}

void SetFileDialogAnswerer(FileDialogAnswerer answerer) {
    Answerer() = std::move(answerer);
}
