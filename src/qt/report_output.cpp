/*
 * Puts prepared report pages on Qt paint devices: a small image for measuring text, a QImage for
 * preview and PNG, a PDF writer and a printer. Every path ends in PaintReportPage, which replays a
 * page's recorded items on a QtCanvas and draws picture items itself; each device is scaled to
 * report pixels before painting. PDF and PNG output is built in memory and only then passed to
 * WriteFileAtomic, so a failure while painting or encoding writes no file.
 */
#include "qt/report_output.h"

#include "base/atomic_file.h"
#include "base/error.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cctype>

namespace kvf {

namespace {

// 96 dots per inch in dots per metre.
constexpr int kDotsPerMetre = 3780;

QPageLayout pageLayout(const TPreparedReport& report) {
    // Zero margins put page coordinates at the paper's edge; the page size comes straight from the
    // report's millimetres.
    return QPageLayout(QPageSize(QSizeF(report.PageWidthMm, report.PageHeightMm), QPageSize::Millimeter),
                       report.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPages(QPainter& painter, QPagedPaintDevice& device, const TPreparedReport& report, double scale,
                int copies) {
    // newPage is called between pages and never before the first, so 3 pages and 2 copies give 6
    // pages in the order 1 2 3 1 2 3, none blank at the start.
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (const TReportPage& page : report.Pages) {
            if (!first)
                device.newPage();
            first = false;
            // save and restore keep the scale from building up: each page starts from the unscaled
            // painter.
            painter.save();
            painter.scale(scale, scale);
            PaintReportPage(painter, page);
            painter.restore();
        }
    }
}

} // namespace

// The 8×8 image exists only to be measured on; its resolution is set to 96 dpi so texts are
// measured in report pixels. Members are declared image, painter, canvas, so the canvas is
// destroyed before the painter and the painter before the image.
ReportMeasure::ReportMeasure() : image_(8, 8, QImage::Format_RGB32) {
    image_.setDotsPerMeterX(kDotsPerMetre);
    image_.setDotsPerMeterY(kDotsPerMetre);
    painter_.begin(&image_);
    canvas_ = std::make_unique<QtCanvas>(painter_);
}

void PaintReportPage(QPainter& painter, const TReportPage& page) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QtCanvas canvas(painter);
    // Replay draws the recorded items on the canvas and hands each picture item to this callback,
    // which loads the picture from its file every time the page is painted.
    page.Items.Replay(canvas, [&](const PictureItem& item) {
        const QImage picture(QString::fromStdString(item.FileName));
        // A picture file that cannot be read is left out without an error.
        if (picture.isNull())
            return;
        const QRectF box(item.TopLeft.X, item.TopLeft.Y, item.BottomRight.X - item.TopLeft.X,
                         item.BottomRight.Y - item.TopLeft.Y);
        // The picture is fitted inside its box with its proportions kept and anchored at the top
        // left: a 400×200 image in a 100×100 box is drawn 100×50 along the box's top.
        QSizeF size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(box.topLeft(), size), picture);
    });
}

QImage RenderReportPage(const TReportPage& page, double zoom) {
    // The size is the page's report pixels times zoom, rounded, and at least 1: a page 794 pixels
    // wide at zoom 1.5 gives 1191.
    QImage image(std::max(1, qRound(page.Width * zoom)), std::max(1, qRound(page.Height * zoom)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Scaling the painter lets the page be painted in report pixels at any zoom.
    painter.scale(zoom, zoom);
    PaintReportPage(painter, page);
    return image;
}

void SaveReportPagePng(const TReportPage& page, double zoom, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory first means a failed encode throws before any file is touched.
    if (!RenderReportPage(page, zoom).save(&buffer, "PNG"))
        throw KvfError("Не удалось записать изображение " + path);
    WriteFileAtomic(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string ReportPdfBytes(const TPreparedReport& report, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At the report resolution one report pixel is one device dot, so paintPages gets a scale
        // of 1.
        writer.setResolution(kReportDotsPerInch);
        writer.setPageLayout(pageLayout(report));
        writer.setCreator("Korvena");
        QPainter painter;
        if (!painter.begin(&writer))
            throw KvfError("Не удалось записать файл " + path);
        paintPages(painter, writer, report, 1.0, 1);
        painter.end();
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string WithPdfExtension(const std::string& path) {
    const std::string extension = ".pdf";
    // The name must be longer than ".pdf" and end in it in any letter case: "plan.PDF" is kept,
    // while "plan", or ".pdf" on its own, gets ".pdf" added.
    const bool has = path.size() > extension.size() &&
                     std::equal(extension.rbegin(), extension.rend(), path.rbegin(), [](char a, char b) {
                         return a == std::tolower(static_cast<unsigned char>(b));
                     });
    return has ? path : path + extension;
}

void SaveReportPdf(const TPreparedReport& report, const std::string& path) {
    WriteFileAtomic(path, ReportPdfBytes(report, path));
}

bool PrintReport(const TPreparedReport& report, QPrinter& printer, int copies) {
    // A count below 1 prints one copy.
    copies = std::max(1, copies);
    printer.setPageLayout(pageLayout(report));
    printer.setFullPage(true);
    // A driver that does not keep the count gets the pages as often as wanted.
    int runs = 1;
    if (printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        // Reading the count back finds a driver that accepts the call but keeps another count.
        if (printer.copyCount() != copies)
            runs = copies;
    } else {
        runs = copies;
    }
    if (runs > 1)
        printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The scale turns report pixels into printer dots: a 600 dpi printer with 96 dpi pages gives
    // 6.25.
    paintPages(painter, printer, report, printer.resolution() / static_cast<double>(kReportDotsPerInch),
               runs);
    painter.end();
    return true;
}

} // namespace kvf
