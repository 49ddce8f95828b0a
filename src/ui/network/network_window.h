// NetworkWindow, "Кольцевая сеть / поверочный расчет": the network of the calculated scheme solved as a whole, either
// with the design flows of the terminal segments (rings split by their resistances) or with the consumers' devices
// as the design calculation sized them (the flows each consumer actually gets). The mode, the pump's heads and the
// rounding of the devices are chosen above; the results fill three sortable grids beside the design values, and go to
// a workbook, to CSV files or to the piezometric graph. Nothing of the scheme changes.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "network/network_solution.h"

class NetworkTableModel;
class NumberEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

class NetworkWindow : public QDialog {
    Q_OBJECT
public:
    // The result grids, in the order of their tabs.
    enum class Grid { Segments, Consumers, Nodes };

    // `scheme` as the last design calculation (`state`, with `settings`) left it; the heads it found are offered.
    // Files are offered in the scheme's folder; the graph saves its pictures starting in `programFolder` and writes
    // its workbook to `tempFolder`. `scheme` must outlive the window.
    NetworkWindow(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                  const QString& programFolder, const QString& tempFolder, QWidget* parent = nullptr);
    ~NetworkWindow() override;

    // Whether the last design calculation found the heads the window starts from (a ring scheme's calculation
    // counts, though its terminal-segment check objects to the ring's closing node).
    static bool DesignHeadsFound(const CalcState& state);

    // How a written workbook is opened; the default hands it to the desktop's application. Tests replace it.
    void setDocumentOpener(std::function<bool(const QString& path)> opener) { documentOpener_ = std::move(opener); }

    const NetworkSolution& solution() const { return solution_; }
    QTableView* grid(Grid grid) const;

    void solve();               // "Рассчитать"
    void showPiezometer();      // "Пьезометр": the main-line choice, then the graph with the network's heads
    void exportWorkbook();      // "Экспорт в Excel…"
    void exportCsv();           // "Экспорт в CSV…": three files beside each other
    void restoreDesignHeads();  // "Напоры расчета"

    QRadioButton* ringRadio;
    QRadioButton* checkRadio;
    NumberEdit* outletEdit;
    NumberEdit* inletEdit;
    QLabel* inletNote;  // why the inlet head is not asked
    QPushButton* designHeadsButton;
    QCheckBox* roundBox;
    NumberEdit* stepEdit;
    QPushButton* solveButton;
    QLabel* statusLabel;  // the solver's line, or why there are no results
    QLabel* notesLabel;   // the parts left out, the consumers short of flow
    QTabWidget* resultTabs;
    QPushButton* piezometerButton;
    QPushButton* workbookButton;
    QPushButton* csvButton;
    QPushButton* closeButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* createModeBox();
    QGroupBox* createHeadsBox();
    QGroupBox* createDevicesBox();
    QWidget* createResults();
    void layOut(QGroupBox* modeBox, QGroupBox* headsBox, QGroupBox* devicesBox, QWidget* results);
    void modeChanged();
    void showSolution();
    void clearSolution(const QString& status);
    QString notesText() const;
    QString askFileName(const QString& caption, const QString& suffix, const QString& filter);
    bool openDocument(const QString& path);

    const Scheme& scheme_;
    CalcSettings settings_;
    PumpHeads designHeads_;
    double pumpTerrain_ = 0;  // m: the terrain of the pump's node, which the heads are entered without
    NetworkSolution solution_;
    QString programFolder_, tempFolder_;
    std::vector<MainLine> lines_;  // the main lines, found at the first "Пьезометр"
    std::vector<NetworkTableModel*> models_;
    std::vector<QTableView*> grids_;
    std::function<bool(const QString&)> documentOpener_;
};
