// Rendering the chart to an image or a PDF and writing it whole.
#include "chart/chart_picture.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QWidget>

#include "profile/picture_format.h"

namespace {

constexpr int kScreenDpi = 96;  // a PDF page as large as the chart on a usual screen

void RenderPdf(QWidget* view, QSaveFile& file) {
    QPdfWriter pdf(&file);
    pdf.setCreator("Morvika");
    pdf.setTitle("Пьезометр");
    pdf.setResolution(kScreenDpi);
    const QSizeF points = QSizeF(view->size()) * 72.0 / kScreenDpi;
    pdf.setPageSize(QPageSize(points, QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&pdf);
    painter.setRenderHint(QPainter::Antialiasing);
    view->render(&painter);
}

}  // namespace

QImage ChartImage(QWidget* view) {
    QImage image(view->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view->render(&painter);
    return image;
}

QString SaveChartPicture(QWidget* view, const QString& path) {
    const std::optional<PictureFormat> format = PictureFormatOf(path.toStdString());
    if (!format) return "Рисунок записывается в файл .bmp, .png или .pdf, а не " + path;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return "Не удалось создать файл " + path + ": " + file.errorString();
    bool written = true;
    if (*format == PictureFormat::Pdf) {
        RenderPdf(view, file);
    } else {
        written = ChartImage(view).save(&file, *format == PictureFormat::Bmp ? "BMP" : "PNG");
    }
    if (!written || file.error() != QFileDevice::NoError || !file.commit()) {
        file.cancelWriting();
        return "Не удалось записать рисунок в файл " + path + ": " + file.errorString();
    }
    return {};
}
