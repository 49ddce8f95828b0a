// The piezometric graph of a stretch as a Qt chart: terrain, supply and return heads, consumer buildings.
#pragma once

#include <QColor>
#include <QString>

#include "profile/piezometric_profile.h"
#include "regime/stretch_limits.h"

class QChart;

// Width the graph gets for every node of the stretch, px.
constexpr int kChartPixelsPerNode = 40;

// Colours of the graph.
inline const QColor kTerrainColour{255, 128, 64};  // orange
inline const QColor kSupplyColour{Qt::red};
inline const QColor kReturnColour{Qt::blue};
inline const QColor kConsumerColour{0, 128, 0};  // green
constexpr int kHeadLineWidth = 2;
constexpr int kConsumerBarWidth = 4;

// A new chart (the caller owns it) drawing `profile`: the terrain as a hatched orange area "Грунт" with the node
// numbers as the labels of the horizontal axis; the supply heads ("Прямой трубопровод", red) and, for a two-pipe
// scheme, the return heads ("Обратный трубопровод", blue) as lines with the value at every point, two points per
// node so that a booster pump or resistance shows as a vertical step; one green bar per consumer node from the
// terrain up by the building height with the consumer's name at its top (series "Series4", "Series5", ...); and
// an invisible point at (1.1 X, 1.1 M) in the next "Series<k>" that gives the graph its headroom. The axes span
// every point of every series. Series objectNames: terrainSeries, supplySeries, returnSeries, consumerBar,
// extentPoint.
// With `limits` (the regime limits of the same stretch), their series (RegimeLimitSeries) follow, the axes span
// them too, and a legend under the graph names the head lines and the limits.
QChart* BuildPiezometricChart(const PiezometricProfile& profile, const StretchLimits* limits = nullptr);
