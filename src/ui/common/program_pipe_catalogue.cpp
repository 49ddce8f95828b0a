// Finding, reading and re-reading the pipe catalogue, and telling the user what is wrong with it.
#include "common/program_pipe_catalogue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "small_windows/message_box.h"

namespace {

// At most this many skipped-row messages are listed. The rest are counted in one line, so 11
// messages give 8 lines plus "... и еще 3".
constexpr int kShownSkippedRows = 8;

// Cache of the last read. Path, modification time and size identify the file it came from; size
// starts at -1, which no real file matches. skippedRowsTold keeps the damaged-rows warning to once
// per read.
struct CatalogueState {
    QString folder;
    QString path;
    QDateTime modified;
    qint64 size = -1;
    PipeCatalogue catalogue;
    bool skippedRowsTold = false;
};

CatalogueState& State() {
    static CatalogueState state;
    return state;
}

// A catalogue file in the folder given to SetPipeCatalogueFolder wins; otherwise FindPipeCatalogue
// searches from the executable's folder.
QString CataloguePath() {
    const QString own = QDir(State().folder).filePath(kPipeCatalogueName);
    if (!State().folder.isEmpty() && QFileInfo(own).isFile()) return own;
    return QString::fromStdString(FindPipeCatalogue(QCoreApplication::applicationDirPath().toStdString()));
}

}  // namespace

void SetPipeCatalogueFolder(const QString& programFolder) {
    State().folder = programFolder;
}

// Re-reads when the path, modification time or size differs from the cached ones, or on the first
// call (empty path). An edited file is therefore picked up at the next call, and each new read
// re-arms the skipped-rows warning.
const PipeCatalogue& ProgramPipeCatalogue() {
    CatalogueState& s = State();
    const QString path = CataloguePath();
    const QFileInfo info(path);
    const bool same = path == s.path && info.lastModified() == s.modified && info.size() == s.size;
    if (!same || s.path.isEmpty()) {
        s.path = path;
        s.modified = info.lastModified();
        s.size = info.size();
        s.catalogue = LoadPipeCatalogue(path.toStdString());
        s.skippedRowsTold = false;
    }
    return s.catalogue;
}

// Warns about damaged rows once per read, then returns the catalogue if ok(); otherwise shows its
// error and returns nullptr.
const PipeCatalogue* UsablePipeCatalogue() {
    const PipeCatalogue& catalogue = ProgramPipeCatalogue();
    CatalogueState& s = State();
    if (!catalogue.messages.empty() && !s.skippedRowsTold) {
        s.skippedRowsTold = true;
        QStringList lines = {"В каталоге труб есть поврежденные строки, они пропущены:"};
        for (size_t i = 0; i < catalogue.messages.size() && i < kShownSkippedRows; ++i)
            lines << QString::fromStdString(catalogue.messages[i]);
        if (catalogue.messages.size() > kShownSkippedRows)
            lines << "... и еще " + QString::number(catalogue.messages.size() - kShownSkippedRows);
        ShowMessageBox(lines, {"   Ok   "}, "Каталог труб", MessageIcon::SignalLamp);
    }
    if (catalogue.ok()) return &catalogue;
    ShowMessageBox({QString::fromStdString(catalogue.error), "Подбор труб из каталога невозможен."}, {"   Ok   "},
                   "Каталог труб", MessageIcon::SignalLamp);
    return nullptr;
}
