#pragma once
// TShapeChooser: the picture of the position dialog's outline shape, a
// keyboard stop of its own. The arrow keys (and Home, End) step through the
// shapes of the scroll bar beside it; Enter or Space takes the shape shown
// and moves on to the sizes. Its tool tip and accessible name are the
// shape's name.

#include <QLabel>

class QScrollBar;

namespace kvf {

class TShapeChooser : public QLabel {
    Q_OBJECT
public:
    // Shows the shape `scroll` stands at and follows it.
    TShapeChooser(QScrollBar* scroll, QWidget* parent = nullptr);

signals:
    // Enter or Space on the picture.
    void Accepted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showShape(int index);

    QScrollBar* scroll_;
};

} // namespace kvf
