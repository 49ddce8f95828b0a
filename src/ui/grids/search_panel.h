// SearchPanel: the incremental search of a grid's table by the start of a name.
#pragma once

#include <QLabel>

class MemTable;

class SearchPanel : public QLabel {
    Q_OBJECT
public:
    explicit SearchPanel(QWidget* parent = nullptr);

    // One search step: `typed` is appended to the text searched so far; the first record of `table`
    // whose field number `field`, in capitals, begins with it becomes current and the panel shows it where its
    // window's layout put it; when none does, the cursor stays and the character is dropped. Blanks count,
    // control characters do nothing.
    void extendSearch(const QString& typed, int field, MemTable& table);

    // Ends the search: empty and hidden.
    void endSearch();

    // The caption above the text searched, saying what is searched ("Поиск участка"); set before a search step.
    void setSubject(const QString& caption);

    QString searchText() const { return searched_; }

private:
    void showSearched(const QString& searched);

    QString subject_;
    QString searched_;
};
