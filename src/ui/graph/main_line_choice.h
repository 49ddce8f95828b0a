// MainLineChoice, the modal "Выбор магистрали" (formerly TViborMag): the main lines with the most loaded one marked,
// then the chosen line in full with the first and last node of the stretch to plot; an error page instead when
// there is nothing to choose from. Its pages were named "Magistral", "Cepochka" and "Oshibka".
#pragma once

#include <QDialog>
#include <vector>

#include "calc/calc_context.h"
#include "model/scheme.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTextEdit;

class MainLineChoice : public QDialog {
    Q_OBJECT
public:
    enum class Page { Lines, Stretch, Error };

    // Offers `lines` (in their order; row r shows line r) of the scheme, calculated "с потребителями" when
    // `withConsumers`. An empty scheme, or no main lines (no calculation made), shows the error page with its
    // text. `lines` must outlive the window.
    MainLineChoice(const Scheme& scheme, const std::vector<MainLine>& lines, bool withConsumers,
                   QWidget* parent = nullptr);

    Page currentPage() const;
    // The line of the chosen row; -1 when there is none.
    int chosenLine() const;
    // The most loaded line, marked in the list; -1 when there are no lines.
    int mostLoadedLine() const { return mostLoaded_; }
    // The stretch "Построить" chose, in the line's own order; empty until then.
    const MainLine& stretch() const { return stretch_; }

    QTableWidget* lineList() const { return lineList_; }
    QComboBox* firstNodeList() const { return firstNode_; }
    QComboBox* lastNodeList() const { return lastNode_; }

    // "Далее" (and a double click on a line): the chosen line in full, its first node as the start and its last
    // as the end of the stretch.
    void showChosenLine();
    // "Назад": back to the list.
    void showLines();
    // "Построить": the stretch between the two chosen nodes, in the line's order; closes with OK.
    void build();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createLinesPage();
    QWidget* createStretchPage();
    QWidget* createErrorPage();
    void showError(const QString& text);
    void fillLines();
    void fitRows();

    const std::vector<MainLine>& lines_;
    int mostLoaded_ = -1;
    MainLine stretch_;
    QStackedWidget* pages_ = nullptr;
    QTableWidget* lineList_ = nullptr;
    QTextEdit* chosenLineText_ = nullptr;
    QComboBox* firstNode_ = nullptr;
    QComboBox* lastNode_ = nullptr;
    QLabel* errorText_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* buildButton_ = nullptr;
    int fittedWidth_ = -1;  // the column width the row heights were computed for
};
