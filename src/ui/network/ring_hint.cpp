// RingHint: the rings found again a moment after the segments change.
#include "network/ring_hint.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QTimer>

#include "model/segment_label.h"
#include "network/network_rings.h"
#include "profile/russian_count.h"

namespace {

// The timer is restarted on each change, so a burst of edits leads to a single refresh 300 ms
// after the last one.
constexpr int kRefreshDelay = 300;  // ms after the last change
// With 12 closing segments, the first ten are named and then "…", but the count in the text still
// says 12.
constexpr int kSegmentsNamed = 10;  // closing segments named before "…"

}  // namespace

// `parent` must not be null, because the constructor installs its event filter on it. The hint
// starts hidden and stale, so its first showing works it out.
RingHint::RingHint(const Scheme& scheme, QAbstractItemModel* segmentModel, std::function<CalcSettings()> settings,
                   QWidget* parent)
    : QLabel(parent), scheme_(scheme), settings_(std::move(settings)), timer_(new QTimer(this)) {
    setObjectName("ringHint");
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setStyleSheet("QLabel { background: #fff6d8; border: 1px solid #e0c060; padding: 3px; }");
    hide();
    // The timer is single-shot, so each start() postpones the refresh instead of queuing another.
    timer_->setSingleShot(true);
    timer_->setInterval(kRefreshDelay);
    connect(timer_, &QTimer::timeout, this, &RingHint::refresh);
    // Every insertion, removal, edit, reset or reordering of the segment model marks the hint
    // stale.
    connect(segmentModel, &QAbstractItemModel::rowsInserted, this, &RingHint::refreshLater);
    connect(segmentModel, &QAbstractItemModel::rowsRemoved, this, &RingHint::refreshLater);
    connect(segmentModel, &QAbstractItemModel::dataChanged, this, &RingHint::refreshLater);
    connect(segmentModel, &QAbstractItemModel::modelReset, this, &RingHint::refreshLater);
    connect(segmentModel, &QAbstractItemModel::layoutChanged, this, &RingHint::refreshLater);
    // The hint is worked out when the tab it is on comes into view.
    parent->installEventFilter(this);
}

// While the tab is hidden, only the stale flag is set. The event filter starts the timer when the
// tab is shown, so hidden tabs do no ring search.
void RingHint::refreshLater() {
    stale_ = true;
    if (parentWidget()->isVisible()) timer_->start();
}

// Every event is passed on unchanged. Only the parent's Show event, and only while the hint is
// stale, starts the timer.
bool RingHint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Show && stale_) timer_->start();
    return QLabel::eventFilter(watched, event);
}

void RingHint::refresh() {
    // A record being edited or a table held by a calculation is looked at again once it is let go.
    if (scheme_.segments.state() != MemTable::State::Browse || scheme_.segments.ControlsDisabled()) {
        timer_->start();
        return;
    }
    stale_ = false;
    // `settings_` is called on each refresh, so the pump's node is taken as the settings tab shows
    // it now, not as it was at construction.
    const QString text = HintText(scheme_, RingClosingSegments(scheme_, settings_()));
    setText(text);
    // The label is shown only when there is some text, which means at least one closing segment.
    setVisible(!text.isEmpty());
}

// A count of 1 takes the singular phrase "замыкающий участок", and any other count takes the
// plural. An empty list gives empty text, which hides the label.
QString RingHint::HintText(const Scheme& scheme, const std::vector<int>& closingSegments) {
    if (closingSegments.empty()) return {};
    QStringList labels;
    for (size_t i = 0; i < closingSegments.size() && i < kSegmentsNamed; ++i)
        labels << QString::fromStdString(SegmentLabelAt(scheme.segments, closingSegments[i]));
    if (closingSegments.size() > kSegmentsNamed) labels << "…";
    const int count = static_cast<int>(closingSegments.size());
    return "В схеме " + QString::fromStdString(CountWithNoun(count, "кольцо", "кольца", "колец")) +
           (count == 1 ? " (замыкающий участок " : " (замыкающие участки ") + labels.join(", ") +
           "). Расчет по магистралям разрезает кольца в узлах, достигнутых вторыми; расходы кольцевой сети "
           "находит команда \"Кольцевая сеть / поверочный расчет…\" на закладках результатов.";
}
