// The graph drawn by Qt on its offscreen platform. Qt is started here only, so the batch command needs no display
// and loads no display plugin unless a picture is asked for.
#include "cli/graph_picture.h"

#include <QApplication>
#include <QChartView>
#include <algorithm>
#include <cstdio>

#include "chart/chart_picture.h"
#include "chart/piezometric_chart.h"

namespace {

constexpr int kMinimumWidth = 1200;
constexpr int kHeight = 700;

// Qt's own notes (a missing runtime folder, fonts) are not the batch command's messages: standard error carries
// only what the command has to say, and Qt's critical errors.
void KeepQtNotesOff(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "morvika-calc: Qt: %s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
}

}  // namespace

bool GraphPicturesAvailable() {
    return true;
}

std::string WriteGraphPicture(const PiezometricProfile& profile, const StretchLimits* limits, const std::string& path) {
    char name[] = "morvika-calc", platformOption[] = "-platform", platform[] = "offscreen";
    char* argv[] = {name, platformOption, platform, nullptr};
    int argc = 3;
    const QtMessageHandler previous = qInstallMessageHandler(KeepQtNotesOff);
    struct RestoreHandler {
        QtMessageHandler handler;
        ~RestoreHandler() { qInstallMessageHandler(handler); }
    } restore{previous};
    QApplication app(argc, argv);

    QChartView view(BuildPiezometricChart(profile, limits));
    view.setRenderHint(QPainter::Antialiasing);
    view.setFrameShape(QFrame::NoFrame);
    const int nodes = static_cast<int>(profile.points.size());
    view.resize(std::max(kMinimumWidth, kChartPixelsPerNode * nodes), kHeight);
    return SaveChartPicture(&view, QString::fromStdString(path)).toStdString();
}
