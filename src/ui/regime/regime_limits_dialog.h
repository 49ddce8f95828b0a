// RegimeLimitsDialog, the modal "Пределы режима": the limits of the pressure-regime checks with their units, the
// static head optional ("не задан"), a button that restores the defaults; OK remembers them in set.cfg.
#pragma once

#include <QDialog>
#include <vector>

#include "regime/regime_limits.h"

class NumberEdit;
class QCheckBox;

class RegimeLimitsDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the limits `settingsFile` holds (a damaged one is reported and shows its default).
    explicit RegimeLimitsDialog(const QString& settingsFile, QWidget* parent = nullptr);

    // The limits as the fields show them.
    RegimeLimits limits() const;
    void showLimits(const RegimeLimits& limits);

    void restoreDefaults();  // "По умолчанию": the fields show the default limits; nothing is written yet
    // "Ок": limits that cannot be used are named in a message and the dialog stays; otherwise they are written to
    // set.cfg (a failed write is said, the limits still apply now) and the dialog closes.
    void acceptLimits();

private:
    QString settingsFile_;
    std::vector<NumberEdit*> fields_;  // in the order of RegimeLimitDefinitions
    NumberEdit* staticHead_ = nullptr;
    QCheckBox* staticHeadUnset_ = nullptr;
};
