// Open and save file dialogs behind a hook tests can answer.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Return the chosen path, or an empty string when the user cancelled.
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);

// A test installs a function that answers both dialogs (it gets the caption); empty restores real dialogs.
using FileDialogAnswerer = std::function<QString(const QString& caption)>;
void SetFileDialogAnswerer(FileDialogAnswerer answerer);
