// PiezometricGraph, the modal "Пьезометр" (formerly TPezo): the piezometric graph of a stretch of a main line in a
// sideways-scrolling area, with its commands in a column on the left: a new stretch, the picture to a file or the
// clipboard, narrower and wider, the hand-off to a spreadsheet, equal spacing of the nodes, the regime limits, exit.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "profile/piezometric_profile.h"
#include "regime/regime_check.h"

class QChartView;
class QCheckBox;
class QLabel;
class QScrollArea;

class PiezometricGraph : public QDialog {
    Q_OBJECT
public:
    // Draws `stretch` of the calculated `scheme`; "Новый график" offers `lines` again. Pictures are saved starting
    // in `programFolder`; the spreadsheet's workbook is written to `tempFolder`. `scheme` and `lines` must outlive
    // the window.
    PiezometricGraph(const Scheme& scheme, const CalcSettings& settings, const std::vector<MainLine>& lines,
                     const MainLine& stretch, const QString& programFolder, const QString& tempFolder,
                     QWidget* parent = nullptr);

    // The state of the calculation whose results are drawn (the density and g of the regime checks); without it the
    // calculation's usual constants.
    void setCalcState(const CalcState* state) { calcState_ = state; }

    // Heads other than the calculation's on every profile drawn (a network solution's): `heads` puts them in.
    void setHeadSource(std::function<void(PiezometricProfile&)> heads) { headSource_ = std::move(heads); }

    // How the workbook is opened; the default hands it to the desktop's application. Tests replace it.
    void setDocumentOpener(std::function<bool(const QString& path)> opener) { documentOpener_ = std::move(opener); }

    const MainLine& stretch() const { return stretch_; }
    const PiezometricProfile& profile() const { return profile_; }
    QChartView* chartView() const { return chartView_; }
    // The regime checks the limits on the graph show, made when they are first shown; nullptr before.
    const RegimeResult* regime() const { return regime_ ? &*regime_ : nullptr; }
    QScrollArea* chartArea() const { return chartArea_; }

    // Draws the stretch afresh on a clean chart: 40 px per node, at least the scroll area's width less 10.
    void redraw();
    void newGraph();           // "Новый график": the main-line choice again; on OK the new stretch
    void saveToFile();         // "Записать в файл": BMP, PNG or PDF by the extension chosen
    void copyToClipboard();    // "Копировать в буфер"
    void narrower();           // 60 px narrower while wider than 550 px
    void wider();              // 60 px wider
    void passToSpreadsheet();  // "Передать в Excel": the workbook opened by the desktop's application
    // "Пределы режима": the limits of set.cfg over the graph, or not; remembered in set.cfg.
    void showRegimeLimits(bool shown);

    // The tooltip of the node at `point` of the profile: number, distance and heads.
    static QString pointDescription(const PiezometricProfile& profile, int point);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createCommands();
    void fitChartHeight();
    void showNodeUnderMouse(const QPoint& position);
    bool openDocument(const QString& path);
    QString settingsFile() const;
    const RegimeResult& regimeChecks();

    const Scheme& scheme_;
    CalcSettings settings_;
    const std::vector<MainLine>& lines_;
    MainLine stretch_;
    PiezometricProfile profile_;
    QString programFolder_;
    QString tempFolder_;
    std::function<bool(const QString&)> documentOpener_;
    std::function<void(PiezometricProfile&)> headSource_;
    const CalcState* calcState_ = nullptr;
    std::optional<RegimeResult> regime_;

    QScrollArea* chartArea_ = nullptr;
    QChartView* chartView_ = nullptr;
    QCheckBox* equalSpacing_ = nullptr;
    QLabel* equalSpacingLabel_ = nullptr;
    QCheckBox* regimeLimits_ = nullptr;
};
