// Pictures of the chart on screen: an image for files and the clipboard, a vector PDF, files written whole.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

// What `view` shows, at its current size, on a white background.
QImage ChartImage(QWidget* view);

// Writes what `view` shows at its current size into `path`, as BMP, PNG or PDF (vector) by the extension. The
// picture goes to a temporary file in the same folder that is then renamed, so a failure leaves no half-written
// file behind. Returns an error text in Russian, empty on success.
QString SaveChartPicture(QWidget* view, const QString& path);
