// MainWindow, the main window "Morvika": the menu, six tabs over the open scheme and the commands they offer.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "grids/grid_columns.h"
#include "main/scheme_document.h"

class DataEntryCommands;
class QBoxLayout;
class QGroupBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class SchemeGrid;
class SearchPanel;
class SettingsPage;
class StartPanel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The six tabs, in their order.
    enum class Page { Settings, Segments, Pumps, Consumers, SegmentResults, ConsumerResults };
    Q_ENUM(Page)

    // `programFolder` holds set.cfg, TEMP and normally blank.rtf; `templatePath` is the report template found.
    MainWindow(const QString& programFolder, const QString& templatePath, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The first showing: marks, settings file, last scheme (or `schemeArgument` when given), refreshFromSettings, page
    // 0 with the focus in the outlet head. False when blank.rtf is missing: the message was shown and the window
    // closes.
    bool firstShowing(const QString& schemeArgument = {});

    SchemeDocument& document() { return document_; }
    // Shortcuts to the document.
    Scheme& scheme() { return document_.scheme(); }
    CalcState& calcState() { return document_.calcState(); }
    QString tempFolder() const { return document_.tempFolder(); }
    // The settings as the settings tab shows them.
    CalcSettings calcSettings() const;
    SettingsPage* settingsPage() const { return settings_; }

    SchemeGrid* grid(GridKind kind) const { return grids_.at(kind); }
    QTabWidget* pages() const { return pages_; }
    Page currentPage() const;
    void showPage(Page page);
    SearchPanel* searchPanel() const { return searchPanel_; }
    StartPanel* startPanel() const { return startPanel_; }
    // The rows (0-based, table order) selected in the segment grid.
    std::vector<int> selectedSegmentRows() const;
    // How a finished report is opened; the default hands it to the desktop's application. Tests replace it.
    void setDocumentOpener(std::function<bool(const QString& path)> opener) { documentOpener_ = std::move(opener); }

    // Scheme commands of the menu "Схема". Cancelling the save question or a file dialog leaves the scheme, its path
    // and its marks as they were.
    void newSchemeCommand();
    void loadSchemeCommand();
    bool saveSchemeCommand();
    void saveSchemeAsCommand();
    // One of the recent schemes of the menu: loaded with the save question; a missing file leaves the list.
    void openRecentScheme(const QString& path);
    // Loads the scheme at `path` (the save question first; false when it was cancelled); on failure the message
    // (when `showError`), no tabs.
    bool loadScheme(const QString& path, bool showError);
    // A scheme a later start of the program handed over (a double-click while the program runs): the window comes
    // forward and, once no dialog is open and no calculation runs, loads it as a start with that scheme does,
    // after the save question; closing the question unanswered keeps the open scheme. A scheme handed over while
    // an earlier one still waits replaces it.
    void openHandedOverScheme(const QString& path);
    // The demo scheme shipped with the program, offered in the empty window on a first start; empty when none.
    void setDemoScheme(const QString& shippedDemo) { demoScheme_ = shippedDemo; }
    // "Открыть пример": opens the demo from the program folder, copying it there first unless a copy is there.
    void openDemoScheme();
    // Saves the open scheme with the controls' values; true when the file was written (else the failure is said).
    bool saveScheme();

    // Refreshes tabs, settings controls and grid columns from the settings; then the layout pass.
    void refreshFromSettings();

    // Result commands.
    bool runCalculation(bool showResults);  // the calculation on screen; clears the recalculation-needed mark
    void calculateCommand();                // "Расчет"
    void piezometerCommand();               // "Пьезометр": the main-line choice, then the graph
    void printReportCommand();              // "Печать"
    void saveReportAsCommand();             // "Сохранить отчет как..."
    void printCalculationCommand();         // "Печать расчета"
    void copyResultCells();                 // "Копировать" of the result grids' context menu
    void exportWorkbookCommand();           // "Экспорт в Excel…"
    void regimeCheckCommand();              // "Проверка режима": the window, then the row chosen there
    void regimeLimitsCommand();             // "Пределы режима…"
    void networkCommand();                  // "Кольцевая сеть / поверочный расчет…"

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The answer to the save question asked before the open scheme is replaced.
    enum class SaveAnswer { Save, DontSave, Cancel };

    // The menu (main_menu.cpp).
    void createMenu();
    void fillRecentSchemes();

    // The pages (main_pages.cpp).
    void createPages();
    QWidget* createSegmentPage();
    QWidget* createPumpPage();
    QWidget* createConsumerPage();
    QWidget* createResultPage(GridKind kind, const QString& prefix);  // prefix of its buttons' names
    SchemeGrid* addGrid(GridKind kind, const QString& name, QWidget* parent);
    QPushButton* addButton(const QString& name, const QString& text, QWidget* parent);
    QPushButton* button(const QString& name) const { return buttons_.at(name); }
    void showPipeOfDiameter(SchemeGrid* grid);
    // Typing in a grid searches its table by its field number `field`; the search panel's caption says what it
    // searches.
    void connectSearch(SchemeGrid* grid, int field, const QString& caption);
    QBoxLayout* addSearchRow(SchemeGrid* grid);  // where the search panel shows under `grid`
    void layOutPages();
    void wrapSegmentCommands();
    // The commands of a result page: on a narrow window those on the left go one row up.
    struct ResultCommands {
        QWidget* page;
        QBoxLayout* upperRow;
        QBoxLayout* row;
        QList<QWidget*> left;
        QList<QWidget*> all;
    };
    void wrapResultCommands(const ResultCommands& commands);
    // Every tab caption readable without scroll arrows: on a narrow window the long ones take two lines.
    void fitPageCaptions();

    // The keys (main_keys.cpp): each command's keys as an action of the page or of the window.
    void createKeys();

    // The record commands (record_commands.cpp).
    void connectRecordCommands();
    void deleteSegment();
    void deletePump();
    void deleteConsumer();
    bool confirmDelete(const QString& question);

    void settingsChoiceChanged();
    void wizardBack();
    void wizardNext();
    void updateTitle();
    void setTabsShown(bool shown);

    // The scheme commands' dialogs and messages (scheme_commands.cpp).
    SaveAnswer askSaveQuestion();
    bool saveIfAnswered(SaveAnswer answer);
    bool loadSchemeFile(const QString& path, bool showError);
    void showNoSchemeMessage();
    void showSavedMessage();
    // Says why the scheme could not be written to `path`; a read-only file gets the offer "Сохранить как…". True
    // when the scheme was then saved under another name.
    bool showSaveFailedMessage(const QString& path, const SchemeFileResult& failure);
    // Asks for a file and saves the scheme there ("Сохранить как..."); true when it was written.
    bool saveSchemeAs();
    void openWaitingSchemeWhenIdle();
    void showOpenedScheme();

    // The result commands' pieces (result_commands.cpp).
    // Results older than the input are calculated first; false, with `refusal` and the reasons in a message box
    // captioned `caption`, when the last calculation failed or was refused, or when no scheme is open.
    bool resultsReady(const QString& refusal, const QString& caption);
    // Shows `row` of the consumer (or segment) result grid, focused.
    void showResultRow(bool consumer, int row);
    QString makeReport();
    void saveReportFile(const QString& report);
    bool openDocument(const QString& path);

    QString templatePath_;
    SchemeDocument document_;
    std::function<bool(const QString&)> documentOpener_;

    QMenu* schemeMenu_ = nullptr;
    QTabWidget* pages_ = nullptr;
    SettingsPage* settings_ = nullptr;
    SearchPanel* searchPanel_ = nullptr;
    std::map<GridKind, SchemeGrid*> grids_;
    std::map<SchemeGrid*, QBoxLayout*> searchRows_;
    std::map<QString, QPushButton*> buttons_;  // by objectName
    QGroupBox* segmentBox_ = nullptr;
    QList<QWidget*> segmentCommands_;  // add, change, delete, group change, diameters, import
    QBoxLayout* segmentRow_ = nullptr;
    QBoxLayout* segmentUpperRow_ = nullptr;  // holds the commands when the box is too narrow for one row
    std::vector<ResultCommands> resultCommands_;
    StartPanel* startPanel_ = nullptr;
    // The add, change, group-change, terrain, diameter and import commands with their dialogs; created after the
    // pages and gone before the document's tables, which the dialogs' lists are bound to.
    std::unique_ptr<DataEntryCommands> dataEntry_;
    QString demoScheme_;
    QString waitingScheme_;  // handed over, to be opened when the window is idle
    QTimer* waitingSchemeTimer_ = nullptr;
    bool firstShown_ = false;
    bool closingConfirmed_ = false;
    bool refreshing_ = false;
};
