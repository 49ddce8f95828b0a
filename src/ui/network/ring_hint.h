// RingHint: the line on the segment tab that marks a scheme with rings, naming how many there are and one closing
// segment of each, so that the user knows the design calculation cuts them (and where the network solver is).
#pragma once

#include <QLabel>
#include <functional>
#include <vector>

#include "model/calc_settings.h"
#include "model/scheme.h"

class QAbstractItemModel;
class QTimer;

class RingHint : public QLabel {
    Q_OBJECT
public:
    // Follows the segments through `segmentModel` (a model over `scheme`'s segment table) and the pump's node through
    // `settings` (the settings as the settings tab shows them). Hidden while the scheme has no ring.
    RingHint(const Scheme& scheme, QAbstractItemModel* segmentModel, std::function<CalcSettings()> settings,
             QWidget* parent);

    // The segments or the settings may have changed: the hint is worked out again shortly, once its tab is on show.
    void refreshLater();
    // Works the hint out now.
    void refresh();

    // "В схеме 2 кольца (замыкающие участки 5-6, 9-10): …"; empty without closing segments.
    static QString HintText(const Scheme& scheme, const std::vector<int>& closingSegments);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Scheme& scheme_;
    std::function<CalcSettings()> settings_;
    QTimer* timer_;
    bool stale_ = true;
};
