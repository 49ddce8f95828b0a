// The regime limits drawn over the piezometric chart: limit lines, the filling marks, the violated stretches in red.
#pragma once

#include <QColor>
#include <QList>

#include "regime/stretch_limits.h"

class QXYSeries;

// Colours of the limits.
inline const QColor kBoilingColour{200, 0, 200};    // magenta
inline const QColor kFillingColour{0, 150, 150};    // teal
inline const QColor kMaxSystemColour{139, 69, 19};  // brown
inline const QColor kMinReturnColour{0, 140, 255};  // light blue
inline const QColor kStaticHeadColour{90, 90, 90};  // dark grey
inline const QColor kViolationColour{Qt::red};
constexpr int kViolationWidth = 6;  // wider than the head lines, so that a red stretch shows on the red supply line

// The series of `limits` in drawing order (the caller owns them), each with its legend title and objectName:
// "Граница вскипания" (boilingLimit), "Наиб. напор в системах" (maxSystemLimit), "Наим. напор в обратном"
// (minReturnLimit, two-pipe schemes), "Заполнение систем" (fillingMark: one short level mark at each consumer
// node), "Статический напор" (staticHead, from `fromX` to `toX`, when given), then the violated stretches
// (violationRun, one per stretch, all titled "Нарушение пределов") and the violated heads (violatedHeads).
QList<QXYSeries*> RegimeLimitSeries(const StretchLimits& limits, double fromX, double toX);
