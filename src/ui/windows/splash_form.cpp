/*
 * Builds the start-up splash window in code. A logo painted at run time, two caption labels, a
 * status label and a progress bar from 0 to 100 are stacked in a vertical layout. ShowNow centres
 * the window, shows it and paints it. SetStatus and SetProgress each repaint their widget at once,
 * so a change shows even while the caller keeps the event loop busy.
 */
#include "ui/windows/splash_form.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace kvf {

namespace {

// The logo: the product's initial on a blue field (no picture files ship with the program).
QPixmap logo() {
    // The logo is painted into a 96×96 pixmap, with the letter centred in a 64-pixel bold font.
    QPixmap pixmap(96, 96);
    pixmap.fill(QColor(30, 70, 140));
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(64);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, "K");
    return pixmap;
}

} // namespace

// The window is a frameless splash window with no parent, so it stands alone on the screen.
TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("SplashForm");
    auto* layout = new QVBoxLayout(this);
    auto* image = new QLabel(this);
    image->setObjectName("Image1");
    image->setPixmap(logo());
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    auto* label1 = new QLabel(QString::fromUtf8("ФУРНИТУРА "), this);
    label1->setObjectName("Label1");
    QFont big = label1->font();
    // The title is 8 points larger than the label's default font, and bold.
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    label1->setFont(big);
    label1->setAlignment(Qt::AlignCenter);
    layout->addWidget(label1);
    auto* label2 = new QLabel(QString::fromUtf8("ВЕРСИЯ 3.80"), this);
    label2->setObjectName("Label2");
    label2->setAlignment(Qt::AlignCenter);
    layout->addWidget(label2);
    loadLab_ = new QLabel(QString::fromUtf8("Загрузка..."), this);
    loadLab_->setObjectName("LoadLab");
    layout->addWidget(loadLab_);
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    layout->addWidget(progressBar_);
    setStyleSheet("TSplashForm { border: 2px solid #1e468c; background: white; }");
    resize(360, 260);
}

void TSplashForm::ShowNow() {
    if (QScreen* screen = QApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // The window's centre is placed on the centre of the screen's free area. For example, an
        // area of 1920×1040 at the origin and a 360×260 window give a top-left corner of (780,
        // 390).
        move(area.center() - rect().center());
    }
    show();
    repaint();
    // Pending show and paint events run here, while clicks and keys are held back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashForm::SetStatus(const QString& text) {
    loadLab_->setText(text);
    // repaint paints now, whereas update would wait for the event loop.
    loadLab_->repaint();
}

void TSplashForm::SetProgress(int value) {
    progressBar_->setValue(value);
    progressBar_->repaint();
}

} // namespace kvf
