/*
 * Shows the picture of the shape a scroll bar stands at and lets the keyboard move that scroll
 * bar. After construction the picture changes only through the scroll bar's valueChanged signal,
 * whatever moved it.
 */
#include "ui/widgets/shape_chooser.h"

#include "ui/widgets/shape_pictures.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace kvf {

TShapeChooser::TShapeChooser(QScrollBar* scroll, QWidget* parent) : QLabel(parent), scroll_(scroll) {
    setFixedSize(ShapePictureSize, ShapePictureSize);
    setFrameShape(QFrame::Box);
    setFocusPolicy(Qt::StrongFocus);
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int index) { showShape(index); });
    showShape(scroll_->value());
}

void TShapeChooser::showShape(int index) {
    setPixmap(ShapePicture(index));
    setToolTip(ShapeTitle(index));
    setAccessibleName(ShapeTitle(index));
}

void TShapeChooser::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        // QScrollBar clamps the new value to its range, so stepping past either end leaves the
        // shape unchanged.
        scroll_->setValue(scroll_->value() - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        scroll_->setValue(scroll_->value() + 1);
        break;
    case Qt::Key_Home:
        scroll_->setValue(scroll_->minimum());
        break;
    case Qt::Key_End:
        scroll_->setValue(scroll_->maximum());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit Accepted();
        break;
    default:
        // Other keys go to QLabel without being accepted here.
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TShapeChooser::mousePressEvent(QMouseEvent* event) {
    // A click takes the focus, so the arrow keys work after clicking and the focus frame is drawn.
    setFocus(Qt::MouseFocusReason);
    QLabel::mousePressEvent(event);
}

// The keyboard focus shows as a dotted frame inside the box.
void TShapeChooser::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        // The inset keeps the dotted frame clear of the one-pixel box frame.
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

} // namespace kvf
