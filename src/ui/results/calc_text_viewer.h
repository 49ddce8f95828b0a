// CalcTextViewer, the viewer of the calculation text with its clipboard copy and the heading index ("Навигация").
#pragma once

#include <QDialog>

#include "model/mem_table.h"

class MemTableModel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

class CalcTextViewer : public QDialog {
    Q_OBJECT
public:
    explicit CalcTextViewer(QWidget* parent = nullptr);
    ~CalcTextViewer() override;

    // Loads the calculation text from its Windows-1251 file, one text line per line. False when the file
    // cannot be read (the text is then empty).
    bool loadFile(const QString& path);
    void setCalcText(const QString& text);

    // "Копировать в буфер": the whole text to the clipboard, then the confirmation message.
    void copyToClipboard();
    // "Навигация": builds the heading index when it is empty and opens it at the last heading at or above
    // the caret.
    void showNavigation();
    // Enter or double click in the index: the chosen heading goes to the top of the text and the index hides.
    void jumpToHeading();

    // The heading index: `line` (0-based line of the heading), `heading` (the line, 50 characters at most).
    MemTable& headings() { return headings_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void buildHeadingIndex();

    MemTable headings_;
    QPlainTextEdit* memo_;
    QTableView* grid_;
    MemTableModel* gridModel_;
};
