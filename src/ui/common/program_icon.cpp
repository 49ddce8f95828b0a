// The program's icon (a pipe with piezometer tubes and the head line) for its windows.
#include "common/program_icon.h"

#include <QDir>

QIcon ProgramIcon() {
    QIcon icon;
    const QDir pictures(":/icons");
    for (const QString& png : pictures.entryList({"morvika-*.png"})) icon.addFile(pictures.filePath(png));
    return icon;
}
