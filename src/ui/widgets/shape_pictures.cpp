/*
 * Draws a picture for each outline shape. It builds a sample position with fixed sizes and renders
 * it with the sketch renderer into an 86-pixel square, then hatches the main sash of two-sash
 * shapes; ShapeTitle gives the matching name from Titles.
 */
#include "ui/widgets/shape_pictures.h"

#include "model/construction.h"
#include "model/shape.h"
#include "qt/sketch_output.h"

#include <QPainter>

namespace kvf {

namespace {

const char* const Titles[ShapeCount] = {
    "Прямоугольник",
    "Двустворчатое, основная правая",
    "Двустворчатое, основная левая",
    "Трапеция, левая сторона ниже",
    "Трапеция, правая сторона ниже",
    "Треугольник, вершина справа",
    "Треугольник, вершина слева",
    "Арка",
};

// The rectangle of the drawn outline: every pixel that is not white.
QRect drawnBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // An image with no non-white pixel yields an empty rectangle.
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Hatches sash `sash` (1 left, 2 right) of a pair drawn in two equal halves.
void hatchSash(QImage& image, int sash) {
    const QRect outline = drawnBounds(image);
    const int half = outline.width() / 2;
    QRect area(outline.left(), outline.top(), half, outline.height());
    if (sash == 2) {
        // For an odd width the middle column belongs to neither half; for example width 81 gives
        // halves at offsets 0 to 39 and 41 to 80.
        area.moveLeft(outline.left() + outline.width() - half);
    }
    // A 4-pixel inset keeps the hatching off the outline's lines.
    area.adjust(4, 4, -4, -4);
    QPainter painter(&image);
    painter.setClipRect(area);
    painter.setPen(QPen(Qt::darkGray, 1));
    // Each line rises from the bottom edge at x = left + d to the top edge one area height further
    // right. Starting at d = -height lets lines that begin left of the area still cross its
    // lower-left corner, and the clip rectangle trims them.
    for (int d = -area.height(); d < area.width(); d += 6) {
        painter.drawLine(area.left() + d, area.bottom(), area.left() + d + area.height(), area.top());
    }
}

} // namespace

QPixmap ShapePicture(int index) {
    // Sample sizes in millimetres that show each figure in a square picture.
    TkvfShapeSizes sizes;
    sizes.B = 800;
    sizes.H = 1000;
    sizes.Shape = static_cast<std::uint8_t>(index);
    switch (static_cast<TShapeCode>(index)) {
    case TShapeCode::PairRightMain:
    case TShapeCode::PairLeftMain:
        sizes.B = 1000;
        sizes.X = 500;
        sizes.Y = 500;
        break;
    case TShapeCode::TrapeziumLeftLow:
    case TShapeCode::TrapeziumRightLow:
        sizes.X = 500;
        break;
    case TShapeCode::Arch:
        sizes.X = 400;
        sizes.R1 = sizes.R2 = 400;
        break;
    default:
        break;
    }
    TkvfConstruction sample(nullptr);
    sample.ConstrType = ShapeConstrType(index);
    sample.SetShape(sizes, 0);
    QImage image = RenderSketchImage(sample, QSize(ShapePictureSize, ShapePictureSize), 0);
    if (sample.ConstrType != TConstrType::Single) {
        hatchSash(image, MainSash(static_cast<TConstrType>(sample.ConstrType)));
    }
    return QPixmap::fromImage(image);
}

QString ShapeTitle(int index) {
    return QString::fromUtf8(Titles[index]);
}

} // namespace kvf
