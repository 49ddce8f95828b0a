// The open and save dialogs: Qt's own dialog in Russian once Qt's translations are loaded, cancelled to nothing.
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/file_dialogs.h"
#include "common/qt_translations.h"

class FileDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // If LoadQtTranslations returns false, the whole run stops here with one clear message,
    // instead of every row failing on English button texts.
    void initTestCase() { QVERIFY2(LoadQtTranslations(), "Qt's Russian translations are not installed"); }

    void theDialogsSpeakRussian_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("accept");
        // The accept column holds the button text expected once the '&' mnemonic markers are
        // stripped. It differs between the open row and the save row, while the cancel and file
        // name texts are shared and checked directly below.
        QTest::newRow("open") << false << "Открыть";
        QTest::newRow("save") << true << "Сохранить";
    }

    void theDialogsSpeakRussian() {
        QFETCH(bool, save);
        QFETCH(QString, accept);
        QStringList texts;
        // A zero-delay single shot fires only when an event loop runs. Here that is the modal loop
        // started inside AskSaveFileName or AskOpenFileName, so the dialog is by then the active
        // modal widget. The texts list is captured by reference and is filled before the ask call
        // returns.
        QTimer::singleShot(0, [&texts] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Removing '&' drops mnemonic markers, so a button labelled with an accelerator still
            // compares equal to the plain word.
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) texts << b->text().remove('&');
            for (QLabel* l : dialog->findChildren<QLabel*>()) texts << l->text().remove('&');
            // Rejecting the dialog makes the ask function return an empty string, which the check
            // below relies on.
            dialog->reject();
        });
        const QString chosen = save ? AskSaveFileName(nullptr, "Запись", QDir::tempPath(), "Схемы (*.tvr)")
                                    : AskOpenFileName(nullptr, "Загрузка", QDir::tempPath(), "Схемы (*.tvr)");
        QVERIFY(chosen.isEmpty());  // cancelled
        // On failure the message joins every collected text with " | ", so the wording actually
        // shown is visible in the log.
        QVERIFY2(texts.contains(accept), qPrintable(texts.join(" | ")));
        QVERIFY2(texts.contains("Отмена"), qPrintable(texts.join(" | ")));
        QVERIFY2(texts.contains("Имя файла:"), qPrintable(texts.join(" | ")));
    }
};

QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
