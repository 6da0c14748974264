/*
 * A developer dialog for editing report templates with a live preview. The template and order
 * combos are filled from the report and orders folders; choosing an entry loads it through
 * OpenTemplate or UseOrder. Each edit restarts an 800 ms single-shot timer, so RefreshPreview runs
 * once typing pauses. RefreshPreview checks the text through CheckTemplate, builds it against
 * data_ with order_ attached, and renders the page chosen in PageSpin. templatePath_ is the file
 * the editor text was loaded from, and the file SaveTemplate writes to.
 */
#include "ui/dialogs/report_designer.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/prompter.h"
#include "config/paths.h"
#include "model/order.h"
#include "qt/report_output.h"
#include "reports/report_data.h"
#include "reports/report_printing.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/windows/app_context.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace kvf {

namespace {

// The scale passed to RenderReportPage for the preview image.
constexpr double kPreviewZoom = 0.6;

std::string text(const QPlainTextEdit* editor) {
    // Returns the whole editor text; toStdString yields UTF-8.
    return editor->toPlainText().toStdString();
}

} // namespace

TReportDesigner::TReportDesigner(TAppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("ReportDesigner");
    setWindowTitle(QString::fromUtf8("Дизайнер отчетов"));
    resize(1300, 900);
    // data_ exists only when catalog data is loaded. Without it checking and saving still work,
    // but RefreshPreview clears the page image.
    if (ctx_.Dm)
        data_ = std::make_unique<TDM_Report>(*ctx_.Dm, ctx_.Setup, ctx_.Paths, ctx_.prompter);

    TemplateCombo = new QComboBox(this);
    TemplateCombo->setObjectName("TemplateCombo");
    const QDir reports(QString::fromStdString(ctx_.Paths.ReportDir));
    // Both spellings of the extension are listed. Each entry's item data is the absolute path,
    // which the combo handlers read.
    for (const QFileInfo& file : reports.entryInfoList({"*.kfr", "*.KFR"}, QDir::Files, QDir::Name))
        TemplateCombo->addItem(file.fileName(), file.absoluteFilePath());
    OrderCombo = new QComboBox(this);
    OrderCombo->setObjectName("OrderCombo");
    const QDir orders(QString::fromStdString(ctx_.Paths.OrdersDir));
    for (const QFileInfo& file : orders.entryInfoList({"*.kfo370", "*.KFO370"}, QDir::Files, QDir::Name))
        OrderCombo->addItem(file.fileName(), file.absoluteFilePath());
    const auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        // With autoDefault off, Enter does not press any of these buttons as the dialog's default.
        b->setAutoDefault(false);
        return b;
    };
    OrderBut = button("OrderBut", "Заказ...");
    CheckBut = button("CheckBut", "Проверить");
    SaveBut = button("SaveBut", "Сохранить");
    CloseBut = button("CloseBut", "Закрыть");

    Editor = new QPlainTextEdit(this);
    Editor->setObjectName("Editor");
    Editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName("StatusLabel");
    StatusLabel->setWordWrap(true);
    // Created without a parent, because setWidget below hands it to the scroll area.
    PageImage = new QLabel;
    PageImage->setObjectName("PageImage");
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(PageImage);
    scroll->setBackgroundRole(QPalette::Dark);
    PageSpin = new QSpinBox(this);
    PageSpin->setObjectName("PageSpin");
    // Pages count from 1; RefreshPreview sets the maximum from the built report.
    PageSpin->setMinimum(1);
    PageSpin->setPrefix(QString::fromUtf8("Страница "));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QString::fromUtf8("Шаблон"), this));
    top->addWidget(TemplateCombo, 1);
    top->addWidget(new QLabel(QString::fromUtf8("Заказ"), this));
    top->addWidget(OrderCombo, 1);
    top->addWidget(OrderBut);
    top->addWidget(PageSpin);
    top->addWidget(CheckBut);
    top->addWidget(SaveBut);
    top->addWidget(CloseBut);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(Editor);
    splitter->addWidget(scroll);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addWidget(StatusLabel);

    // A single-shot timer, so that editing is debounced.
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(800);
    connect(previewTimer_, &QTimer::timeout, this, &TReportDesigner::RefreshPreview);
    // Every text change restarts the timer, so the preview is rebuilt only after 800 ms with no
    // change.
    connect(Editor, &QPlainTextEdit::textChanged, previewTimer_, qOverload<>(&QTimer::start));
    // If the template file cannot be read, the editor keeps its previous text and templatePath_.
    connect(TemplateCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { OpenTemplate(TemplateCombo->itemData(index).toString()); });
    // The preview is rebuilt only when the order loaded. A failed load keeps the previous order_.
    connect(OrderCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (UseOrder(OrderCombo->itemData(index).toString()))
            RefreshPreview();
    });
    connect(OrderBut, &QPushButton::clicked, this, [this] {
        FileDialogSetup setup;
        setup.Caption = QString::fromUtf8("Заказ для просмотра");
        setup.Filters = {QString::fromUtf8("Заказы (*.kfo370)")};
        setup.Start = QString::fromStdString(ctx_.Paths.OrdersDir);
        const QString path = ChooseFilesToOpen(this, setup, false).value(0);
        if (path.isEmpty())
            return;
        // Appending and selecting the entry fires currentIndexChanged, which loads the order
        // through the handler above.
        OrderCombo->addItem(QFileInfo(path).fileName(), path);
        OrderCombo->setCurrentIndex(OrderCombo->count() - 1);
    });
    // Any page change rebuilds the whole report, not just the image.
    connect(PageSpin, &QSpinBox::valueChanged, this, &TReportDesigner::RefreshPreview);
    connect(CheckBut, &QPushButton::clicked, this, &TReportDesigner::CheckTemplate);
    connect(SaveBut, &QPushButton::clicked, this, &TReportDesigner::SaveTemplate);
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::accept);

    // The combos were filled before their signals were connected, so the first entries are loaded
    // here. The order is loaded before the template so that the template's first preview already
    // uses it.
    if (OrderCombo->count() > 0)
        UseOrder(OrderCombo->itemData(0).toString());
    if (TemplateCombo->count() > 0)
        OpenTemplate(TemplateCombo->itemData(0).toString());
}

TReportDesigner::~TReportDesigner() = default;

bool TReportDesigner::OpenTemplate(const QString& path) {
    try {
        // The file is read first; templatePath_ and the editor change only if the read succeeds.
        const std::string bytes = ReadFileBytes(path.toStdString());
        templatePath_ = path;
        Editor->setPlainText(QString::fromStdString(bytes));
        // setPlainText emits textChanged and so starts the timer. Stopping it prevents a second
        // build right after the immediate refresh.
        previewTimer_->stop();
        RefreshPreview();
        return true;
    } catch (const KvfError& e) {
        ctx_.prompter.Error(e.what());
        return false;
    }
}

bool TReportDesigner::UseOrder(const QString& path) {
    // The order is loaded into a fresh object, so a failed load leaves order_ as it was.
    auto order = std::make_unique<TkvfOrder>();
    bool converted = false;
    if (!order->LoadFromFile(path.toStdString(), converted, ctx_.prompter))
        return false;
    order_ = std::move(order);
    return true;
}

bool TReportDesigner::CheckTemplate() {
    try {
        // The text is parsed into a throwaway report; the only lasting effect is the status text.
        TReport report;
        report.LoadFromText(text(Editor), templatePath_.toStdString());
        StatusLabel->setText(QString::fromUtf8("Шаблон без ошибок"));
        return true;
    } catch (const KvfError& e) {
        StatusLabel->setText(QString::fromStdString(e.what()));
        return false;
    }
}

void TReportDesigner::RefreshPreview() {
    // A template with errors leaves the last preview image in place, with the error in the status
    // line.
    if (!CheckTemplate())
        return;
    if (!data_) {
        PageImage->clear();
        return;
    }
    // The guard's destructor runs on every exit, including exceptions. It resets data_ so data_
    // holds no pointer to this call's local report afterwards.
    struct Reset {
        TDM_Report& data;
        ~Reset() {
            data.ResetReport();
            data.Report = nullptr;
        }
    } reset{*data_};
    try {
        // Without an order the template shows its views as the designer
        // sees them: sketch views with their placeholder.
        data_->SetReportObject(order_.get());
        TReport report;
        report.LoadFromText(text(Editor), templatePath_.toStdString(),
                            QFileInfo(templatePath_).absolutePath().toStdString());
        if (order_)
            data_->AttachReport(report);
        ReportMeasure measure;
        const TPreparedReport pages = report.PrepareReport(measure.canvas());
        // The maximum stays at least 1, so the spin box stays valid when the report has no pages.
        PageSpin->setMaximum(std::max<int>(1, static_cast<int>(pages.Pages.size())));
        // The page is clamped to the last one. For example, spin value 5 with 3 pages gives index
        // 2; zero pages gives -1, and the image is left as it was.
        const int page = std::min<int>(PageSpin->value(), static_cast<int>(pages.Pages.size())) - 1;
        if (page >= 0)
            PageImage->setPixmap(
                QPixmap::fromImage(RenderReportPage(pages.Pages[static_cast<size_t>(page)], kPreviewZoom)));
        PageImage->adjustSize();
        StatusLabel->setText(QString::fromUtf8("Шаблон без ошибок; страниц: %1").arg(pages.Pages.size()));
    } catch (const KvfError& e) {
        StatusLabel->setText(QString::fromStdString(e.what()));
    }
}

bool TReportDesigner::SaveTemplate() {
    // Nothing is written while no template file has been opened.
    if (templatePath_.isEmpty())
        return false;
    if (!CheckTemplate()) {
        // The status text set by CheckTemplate is passed on as the detail of the error.
        ctx_.prompter.Error("Шаблон содержит ошибки и не сохранен!\r\n" + StatusLabel->text().toStdString());
        return false;
    }
    try {
        // WriteFileAtomic performs the atomic write.
        WriteFileAtomic(templatePath_.toStdString(), text(Editor));
        StatusLabel->setText(QString::fromUtf8("Шаблон сохранен: ") + templatePath_);
        return true;
    } catch (const KvfError& e) {
        ctx_.prompter.Error(e.what());
        return false;
    }
}

} // namespace kvf
