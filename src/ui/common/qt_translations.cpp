// Qt's own Russian texts, from the translations folder of the Qt the program runs on.
#include "common/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool LoadQtTranslations() {
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* loaded = new QTranslator(qApp);
    // "qt_ru" gathers the catalogues of Qt's modules (qtbase_ru among them).
    if (!loaded->load(QLocale(QLocale::Russian, QLocale::Russia), "qt", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    QObject::connect(loaded, &QObject::destroyed, [] { translator = nullptr; });
    return true;
}
