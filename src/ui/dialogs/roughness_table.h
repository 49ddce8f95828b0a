// RoughnessTable, the table of pipe materials with their absolute roughness, opened beside the segment editor.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QScreen>

class QPushButton;
class QTableWidget;

class RoughnessTable : public QDialog {
    Q_OBJECT
public:
    explicit RoughnessTable(QWidget* parent = nullptr);

    // The roughness of the chosen row, mm (after the dialog closed with OK).
    double chosenRoughness() const { return chosen_; }

    // Places the window so that its bottom edge lies at `editor`'s top plus `button`'s top and height, and its
    // right edge at `editor`'s left plus `button`'s left (kept on the screen).
    void placeBeside(const QWidget* editor, const QWidget* button);

    QTableWidget* materialGrid;
    QPushButton* chooseButton;  // "Выбрать"
    QPushButton* cancelButton;  // "Отмена"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMaterialGrid();
    void layOut();
    void chooseSelectedRow();
    void moveToAnchor();

    double chosen_ = 0;
    QPoint anchor_;             // where the window's bottom-right corner goes, screen pixels
    QPointer<QScreen> screen_;  // the editor's screen
    QSize frameExtra_;          // the window frame around the client area
};
