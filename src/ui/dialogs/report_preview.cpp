/*
 * Shows a prepared report one page at a time. The constructor builds a toolbar of page buttons, a
 * zoom combo and print, save and close buttons above a scroll area holding a single label, and
 * wires each control to ShowPage, SetZoom, the print callback or SavePdf. Every change of view
 * ends in render, which draws the current page at the current zoom and enables the buttons from
 * page_ and the page count. page_ and zoom_ are the only view state; the dialog owns the pages and
 * only reads them.
 */
#include "ui/dialogs/report_preview.h"

#include "base/error.h"
#include "base/prompter.h"
#include "qt/report_output.h"
#include "ui/dialogs/file_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kvf {

namespace {

// The zoom factors the combo offers, each stored as its item's data; index 2 (1.0, shown as
// "100%") is the starting choice and matches zoom_'s default.
const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};

} // namespace

TReportPreview::TReportPreview(TPreparedReport pages, const QString& title, Prompter& prompter,
                               std::function<bool(const TPreparedReport&)> print, QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)), prompter_(prompter), print_(std::move(print)) {
    setObjectName("ReportPreview");
    setWindowTitle(QString::fromUtf8("Просмотр: ") + title);
    resize(900, 1000);

    auto* buttons = new QHBoxLayout;
    // Adds a button to the toolbar row with autoDefault off, so a focused button does not become
    // the default and Enter does not press it.
    const auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    FirstBut = button("FirstBut", "|<");
    PriorBut = button("PriorBut", "<");
    PageLabel = new QLabel(this);
    PageLabel->setObjectName("PageLabel");
    buttons->addWidget(PageLabel);
    NextBut = button("NextBut", ">");
    LastBut = button("LastBut", ">|");
    ZoomCombo = new QComboBox(this);
    ZoomCombo->setObjectName("ZoomCombo");
    for (double z : kZooms)
        ZoomCombo->addItem(QString::number(qRound(z * 100)) + "%", z);
    // 100% is selected before the currentIndexChanged connection is made, so this does not call
    // SetZoom or render on a half-built dialog.
    ZoomCombo->setCurrentIndex(2);
    buttons->addWidget(ZoomCombo);
    buttons->addStretch();
    PrintBut = button("PrintBut", "Печать");
    SaveBut = button("SaveBut", "Сохранить...");
    CloseBut = button("CloseBut", "Закрыть");

    PageImage = new QLabel;
    PageImage->setObjectName("PageImage");
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(PageImage);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(scroll_);

    connect(FirstBut, &QPushButton::clicked, this, [this] { ShowPage(0); });
    // ShowPage clamps the index, so Prior on the first page or Next on the last stays put; render
    // also disables them there.
    connect(PriorBut, &QPushButton::clicked, this, [this] { ShowPage(page_ - 1); });
    connect(NextBut, &QPushButton::clicked, this, [this] { ShowPage(page_ + 1); });
    // With no pages PageCount() - 1 is -1, but ShowPage returns early on an empty report.
    connect(LastBut, &QPushButton::clicked, this, [this] { ShowPage(PageCount() - 1); });
    connect(ZoomCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetZoom(ZoomCombo->itemData(index).toDouble()); });
    // print_ may be empty, in which case Print does nothing; its bool result is not used here.
    connect(PrintBut, &QPushButton::clicked, this, [this] {
        if (print_)
            print_(pages_);
    });
    // The file name decides the format: SavePdf writes a PNG of the current page when the name
    // ends in ".png" and a PDF of all pages otherwise, whichever filter was picked. An empty path
    // means the user cancelled.
    connect(SaveBut, &QPushButton::clicked, this, [this] {
        FileDialogSetup setup;
        setup.Caption = QString::fromUtf8("Сохранить отчет");
        setup.Filters = {QString::fromUtf8("Документ PDF (*.pdf)"),
                         QString::fromUtf8("Страница PNG (*.png)")};
        const QString path = ChooseFileToSave(this, setup);
        if (!path.isEmpty())
            SavePdf(path);
    });
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::accept);
    // The first render fills the page label and the button states for page 0 at 100%.
    render();
}

void TReportPreview::ShowPage(int index) {
    if (PageCount() == 0)
        return;
    // Example: with 3 pages, index 5 becomes 2 and index -1 becomes 0.
    page_ = std::clamp(index, 0, PageCount() - 1);
    render();
}

void TReportPreview::SetZoom(double zoom) {
    // Zoom is limited to 0.25..4.0. A value missing from the combo's list is still applied, and
    // the combo then keeps its previous entry because findData finds nothing. The blocker stops
    // setCurrentIndex from re-entering SetZoom through the currentIndexChanged connection.
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    const QSignalBlocker quiet(ZoomCombo);
    const int index = ZoomCombo->findData(zoom_);
    if (index >= 0)
        ZoomCombo->setCurrentIndex(index);
    render();
}

bool TReportPreview::SavePdf(const QString& path) {
    try {
        // A PNG needs a page to draw, so with no pages a ".png" name falls through to the PDF
        // branch. Only KvfError is caught and shown through the prompter as false; other
        // exceptions pass to the caller.
        if (path.endsWith(".png", Qt::CaseInsensitive) && PageCount() > 0)
            SaveReportPagePng(pages_.Pages[static_cast<size_t>(page_)], zoom_, path.toStdString());
        else
            SaveReportPdf(pages_, path.toStdString());
        return true;
    } catch (const KvfError& e) {
        prompter_.Error(e.what());
        return false;
    }
}

void TReportPreview::render() {
    const int count = PageCount();
    // An empty report reads "Страница 0 из 0"; otherwise the number is 1-based, e.g. page_ 2 of 5
    // shows "Страница 3 из 5".
    PageLabel->setText(QString::fromUtf8("Страница %1 из %2").arg(count == 0 ? 0 : page_ + 1).arg(count));
    FirstBut->setEnabled(page_ > 0);
    PriorBut->setEnabled(page_ > 0);
    NextBut->setEnabled(page_ + 1 < count);
    LastBut->setEnabled(page_ + 1 < count);
    PrintBut->setEnabled(count > 0);
    SaveBut->setEnabled(count > 0);
    // With no pages the image is cleared and nothing is drawn, so Pages is never indexed when it
    // is empty.
    if (count == 0) {
        PageImage->clear();
        return;
    }
    PageImage->setPixmap(
        QPixmap::fromImage(RenderReportPage(pages_.Pages[static_cast<size_t>(page_)], zoom_)));
    // adjustSize fits the label to the new pixmap, so the scroll area's range follows the zoom.
    PageImage->adjustSize();
}

} // namespace kvf
