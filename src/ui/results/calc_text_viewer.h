// CalcTextViewer, the viewer of the calculation text with its clipboard copy and the heading index ("Навигация").
#pragma once

#include <QDialog>

#include "results/calc_text_file.h"

class CalcTextView;
class HeadingListModel;
class QTableView;

class CalcTextViewer : public QDialog {
    Q_OBJECT
public:
    explicit CalcTextViewer(QWidget* parent = nullptr);
    ~CalcTextViewer() override;

    // Opens the calculation text, a Windows-1251 file, in place: one pass finds its lines and its headings, and
    // only the lines shown are read. False when the file cannot be read (the text is then empty).
    bool loadFile(const QString& path);

    // "Копировать в буфер": the whole text to the clipboard, then the confirmation message. A large text shows
    // the progress window, whose cancel button or Esc stop the copy (nothing is copied then, and nothing said).
    void copyToClipboard();
    // "Навигация": opens the heading index at the last heading at or above the caret.
    void showNavigation();
    // Enter or double click in the index: the chosen heading goes to the top of the text and the index hides.
    void jumpToHeading();

    const CalcTextFile& text() const { return file_; }
    CalcTextView* textView() const { return view_; }
    // The row of the index that is current, -1 when the index is empty.
    int currentHeading() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void hideNavigation();

    CalcTextFile file_;
    CalcTextView* view_;
    QTableView* grid_;
    HeadingListModel* gridModel_;
};
