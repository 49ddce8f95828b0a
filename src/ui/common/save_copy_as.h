// "Save as" for a document the program made in TEMP (a report, a workbook), which goes when the program closes.
#pragma once

#include <QString>

class QWidget;

struct SaveCopyAsText {
    QString caption;    // of the file dialog: "Сохранить отчет как"
    QString filter;     // of the file dialog: "Документ RTF (*.doc);;Документ RTF (*.rtf)"
    QString extension;  // added when the user typed none: "doc"
    QString failure;    // first line of the message when the copy cannot be written
};

// Asks where the copy of `made` goes (starting at `start`), asks before replacing a file that exists, and writes the
// copy whole; a failed write leaves the file that was there as it was and says why. False when nothing was written.
bool SaveCopyAs(QWidget* parent, const QString& made, const QString& start, const SaveCopyAsText& text);
