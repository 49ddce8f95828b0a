// The roughness table on a small screen and with a larger font: every material and its roughness in view whole.
#include "dialogs/roughness_table.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "dialogs/dialog_fixture.h"
#include "dialogs/dialog_layout_check.h"

class RoughnessTableTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { dialogtest::UseSmallScreen(); }

private slots:
    void everyRowIsWholeInView();
};

// Sixteen rows and two columns without scroll bars: each cell lies inside the grid and holds its text; the window
// lies on the screen.
void RoughnessTableTest::everyRowIsWholeInView() {
    for (double fontScale : {1.0, 1.5}) {
        dialogtest::ScaledFont font(fontScale);
        // Opened as the segment editor opens it: its corner at the editor's button, kept on the screen.
        QDialog editor;
        auto* button = new QPushButton("…", &editor);
        editor.show();
        RoughnessTable table;
        table.placeBeside(&editor, button);
        QVERIFY(dialogtest::ShowActive(table));
        QCOMPARE(dialogtest::LayoutProblems(table), QStringList());
        QCOMPARE(dialogtest::OffScreen(table), QString());
        QCOMPARE(dialogtest::TabChain(table), QStringList({"materialGrid", "chooseButton"}));
        QTableWidget* grid = table.materialGrid;
        QCOMPARE(grid->rowCount(), 16);
        const QRect view = grid->viewport()->rect();
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < 2; ++column) {
                const QModelIndex cell = grid->model()->index(row, column);
                const QString text = grid->item(row, column)->text();
                QVERIFY2(view.contains(grid->visualRect(cell)), qPrintable(text));
                QVERIFY2(grid->visualRect(cell).width() > grid->fontMetrics().horizontalAdvance(text),
                         qPrintable(text));
                QVERIFY2(grid->visualRect(cell).height() >= grid->fontMetrics().height(), qPrintable(text));
            }
        }
        table.reject();
    }
}

QTEST_MAIN(RoughnessTableTest)
#include "roughness_table_test.moc"
