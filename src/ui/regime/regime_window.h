// RegimeWindow, the modal "Проверка режима": the pressure-regime checks of the calculated scheme, one row per node a
// main line reaches, worst margin first, with a summary of the violations above; the limits can be changed, the
// table saved as CSV or as a workbook, and a double click (or Enter) leads to the node's consumer or segment.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "calc/calc_context.h"
#include "model/calc_settings.h"
#include "model/scheme.h"
#include "regime/regime_check.h"
#include "regime/regime_table_model.h"

class QCheckBox;
class QTableView;
class QTextEdit;

class RegimeWindow : public QDialog {
    Q_OBJECT
public:
    // Checks `scheme` as the last successful calculation with `settings` and `state` left it, under the limits of
    // `settingsFile` (set.cfg; damaged ones are reported and replaced by their defaults). The arguments must
    // outlive the window.
    RegimeWindow(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                 const QString& settingsFile, QWidget* parent = nullptr);
    ~RegimeWindow() override;

    const RegimeResult& result() const { return *result_; }
    RegimeTableModel* tableModel() const { return model_.get(); }
    QTableView* table() const { return table_; }
    // The summary as shown: the headline, a line per violated check with its worst node, the pump's inlet, the
    // static head and each consumer short of head.
    QString summaryText() const;
    // Where the window was closed to go: a row of the consumer or segment table; nothing when closed otherwise.
    std::optional<RegimeTableModel::Target> chosen() const { return chosen_; }

    void goTo(const QModelIndex& index);  // double click or Enter: closes the window towards that row's target
    void changeLimits();                  // "Пределы режима…": the dialog; on OK the checks again
    void saveCsv();                       // "Сохранить CSV…"
    void saveWorkbook();                  // "Сохранить в Excel…"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check(const RegimeLimits& limits);
    void showSummary();
    void fitToTable();
    QString suggestedFile(const QString& suffix) const;
    QString askFile(const QString& caption, const QString& filter, const QString& suffix);

    const Scheme& scheme_;
    const CalcSettings& settings_;
    const CalcState& state_;
    QString settingsFile_;
    std::unique_ptr<RegimeResult> result_;
    std::unique_ptr<RegimeTableModel> model_;
    std::optional<RegimeTableModel::Target> chosen_;

    QTextEdit* summary_ = nullptr;
    QCheckBox* onlyViolations_ = nullptr;
    QTableView* table_ = nullptr;
};
