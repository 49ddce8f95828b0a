// Rendering the chart to an image or a PDF and writing it whole.
#include "chart/chart_picture.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>

#include "model/atomic_file.h"
#include "profile/picture_format.h"

namespace {

constexpr int kScreenDpi = 96;  // a PDF page as large as the chart on a usual screen

void RenderPdf(QWidget* view, QBuffer& file) {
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

// The picture is made in memory and written by the program's one atomic writer, which checks every byte reaching
// the disk: a failed write leaves the file already there as it was.
QString SaveChartPicture(QWidget* view, const QString& path) {
    const std::optional<PictureFormat> format = PictureFormatOf(path.toStdString());
    if (!format) return "Рисунок записывается в файл .bmp, .png или .pdf, а не " + path;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool made = true;
    if (*format == PictureFormat::Pdf)
        RenderPdf(view, buffer);
    else
        made = ChartImage(view).save(&buffer, *format == PictureFormat::Bmp ? "BMP" : "PNG");
    buffer.close();
    if (!made || !WriteFileAtomically(path.toStdString(), bytes.toStdString()))
        return "Не удалось записать рисунок в файл " + path;
    return {};
}
