// MainWindow, the main window "Morvika": six tabs over the scheme tables and every command of the program.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

#include "calc/calc_context.h"
#include "grids/grid_columns.h"
#include "model/scheme.h"

class QBoxLayout;
class QGroupBox;
class QMenu;
class QPushButton;
class QTabWidget;
class SchemeGrid;
class SearchPanel;
class QTimer;
class SettingsPage;
class StartPanel;
class MainWindow;

// The add, change, group-change and terrain commands open the data-entry dialogs, which live apart from the
// main window. Whoever provides those dialogs installs these hooks (setEditorHooks); a command whose hook is
// not installed has no button and no key. Each hook works on the current record of the table concerned and
// sets the marks it changes (setModified, setRecalcNeeded).
struct EditorHooks {
    std::function<void(MainWindow&)> addSegment, changeSegment;
    std::function<void(MainWindow&)> addPump, changePump;
    std::function<void(MainWindow&)> addConsumer, changeConsumer;
    std::function<void(MainWindow&)> groupChange;  // "Групповое изменение"
    std::function<void(MainWindow&)> terrainHeights;  // "Ввод геодезических высот рельефа местности"
    std::function<void(MainWindow&)> selectDiameters;                  // "Подбор диаметров"
    std::function<void(MainWindow&)> importSegments, importConsumers;  // "Импорт из CSV…"
};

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

    // Program state.
    Scheme& scheme() { return scheme_; }
    CalcState& calcState() { return calcState_; }
    CalcSettings calcSettings() const;
    SettingsPage* settingsPage() const { return settings_; }
    QString programFolder() const { return programFolder_; }
    QString tempFolder() const;
    QString settingsFile() const;
    // Sets the scheme-modified mark; the window title shows it.
    void setModified();
    void setRecalcNeeded() { scheme_.recalcNeeded = true; }
    bool schemeOpen() const { return !scheme_.path.empty(); }

    SchemeGrid* grid(GridKind kind) const { return grids_.at(kind); }
    QTabWidget* pages() const { return pages_; }
    Page currentPage() const;
    void showPage(Page page);
    SearchPanel* searchPanel() const { return searchPanel_; }
    void setEditorHooks(EditorHooks hooks);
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
    StartPanel* startPanel() const { return startPanel_; }
    // Saves the open scheme with the controls' values; true when the file was written (else the failure is said).
    bool saveScheme();

    // Refreshes tabs, settings controls and grid columns from the settings; then the layout pass.
    void refreshFromSettings();
    // What the pages' layouts leave: the segment commands' row and the search panel's place.
    void layOutPages();

    // Result commands.
    bool runCalculation(bool showResults);  // CalculateNetwork on screen; clears the recalculation-needed mark
    void calculateCommand();                // "Расчет"
    void piezometerCommand();               // "Пьезометр": the main-line choice, then the graph
    void printReportCommand();              // "Печать"
    void saveReportAsCommand();             // "Сохранить отчет как..."
    void printCalculationCommand();         // "Печать расчета"
    void copyResultCells();                 // "Копировать" of the result grids' context menu
    void exportWorkbookCommand();           // "Экспорт в Excel…"
    // Whether the result grids show the results of a successful calculation of the scheme as it stands.
    bool resultsCurrent() const;

    // The rows (0-based, table order) selected in the segment grid.
    std::vector<int> selectedSegmentRows() const;

    // Delete commands (the add and change commands are the editor hooks).
    void deleteSegment();
    void deletePump();
    void deleteConsumer();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The answer to the save question asked before the open scheme is replaced.
    enum class SaveAnswer { Save, DontSave, Cancel };

    void createMenu();
    void fillRecentSchemes();
    void createPages();
    QWidget* createSegmentPage();
    QWidget* createPumpPage();
    QWidget* createConsumerPage();
    QWidget* createResultPage(GridKind kind, const QString& prefix);  // prefix of its buttons' names
    SchemeGrid* addGrid(GridKind kind, const QString& name, QWidget* parent);
    QPushButton* addButton(const QString& name, const QString& text, QWidget* parent);
    // Typing in `grid` searches its table's `field`; the search panel's caption says what it searches.
    void connectSearch(SchemeGrid* grid, const QString& field, const QString& caption);
    void connectPageChange();
    void applyEditorHooks();

    // Every tab caption readable without scroll arrows: on a narrow window the long ones take two lines.
    void fitPageCaptions();
    void settingsChoiceChanged();
    void wizardBack();
    void wizardNext();
    bool handleKey(int key);
    void runHook(const std::function<void(MainWindow&)>& hook);
    SaveAnswer askSaveQuestion();
    bool saveIfAnswered(SaveAnswer answer);
    bool loadSchemeFile(const QString& path, bool showError);
    void rememberScheme(const QString& path);
    void updateTitle();
    void setTabsShown(bool shown);
    void showNoSchemeMessage();
    bool confirmDelete(const QString& question);
    void showSavedMessage();
    void showSaveFailedMessage(const QString& path);
    bool resultsReadyForReport();
    QString makeReport();
    void saveReportFile(const QString& report);
    bool openDocument(const QString& path);
    void wrapSegmentCommands();
    void showPipeOfDiameter(SchemeGrid* grid);
    void openWaitingSchemeWhenIdle();
    void showOpenedScheme();
    void placeSearchPanel();

    QString programFolder_;
    QString templatePath_;
    Scheme scheme_;
    CalcState calcState_;
    EditorHooks hooks_;
    std::function<bool(const QString&)> documentOpener_;

    QMenu* schemeMenu_ = nullptr;
    QTabWidget* pages_ = nullptr;
    SettingsPage* settings_ = nullptr;
    SearchPanel* searchPanel_ = nullptr;
    std::map<GridKind, SchemeGrid*> grids_;
    std::map<QString, QPushButton*> buttons_;  // by objectName
    QGroupBox* segmentBox_ = nullptr;
    QList<QWidget*> segmentCommands_;  // add, change, delete, group change
    QBoxLayout* segmentRow_ = nullptr;
    QBoxLayout* segmentUpperRow_ = nullptr;  // holds the commands when the box is too narrow for one row
    QGroupBox* pumpBox_ = nullptr;
    QGroupBox* consumerBox_ = nullptr;
    StartPanel* startPanel_ = nullptr;
    QString demoScheme_;
    QString waitingScheme_;  // handed over, to be opened when the window is idle
    QTimer* waitingSchemeTimer_ = nullptr;
    bool firstShown_ = false;
    bool closingConfirmed_ = false;
    bool refreshing_ = false;
};
