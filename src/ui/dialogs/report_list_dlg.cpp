/*
 * A print dialog listing the reports for one order or one order selection. BuildList reads the
 * report records for the object's group into records_, keeping a copy in read_. takeEdits copies
 * the checkbox and copies cells into records_. saveEdits writes back the rows that differ from
 * read_, both when the list is rebuilt and when the dialog closes. Preview, Print, SavePdf and
 * PrintGroup all build pages through prepare, which runs a template under a cancellable progress
 * dialog. Printing, PDF file choice and preview go through the public function members PrintPages,
 * ChoosePdfFile and ShowPreview; the constructor sets them and they can be reassigned.
 */
#include "ui/dialogs/report_list_dlg.h"

#include "base/error.h"
#include "base/prompter.h"
#include "catalog/tdm.h"
#include "config/paths.h"
#include "model/order.h"
#include "model/order_selection.h"
#include "qt/report_output.h"
#include "reports/report_data.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/report_preview.h"
#include "ui/windows/app_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace kvf {

namespace {

// Column indexes of Grid.
enum Column { ColDefault, ColCopies, ColName };

QString utf(const std::string& s) {
    return QString::fromStdString(s);
}

// numberOf has one overload per object kind so that std::visit in SuggestedPdfPath can call it on
// either pointer type.
std::string numberOf(const TkvfOrder& order) {
    return order.OrderNo;
}

std::string numberOf(const TkvfOrderSelection& selection) {
    return selection.SelNo;
}

bool printOnPrinter(const TPreparedReport& pages, const QString& printerName, int copies) {
    QPrinter printer(QPrinter::HighResolution);
    // An empty name keeps QPrinter's default printer; the result is whatever PrintReport returns.
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    return PrintReport(pages, printer, copies);
}

} // namespace

TReportListDlg::TReportListDlg(TAppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("ReportListDlg");
    setWindowTitle(QString::fromUtf8("Печать"));
    resize(560, 380);
    if (ctx_.Dm)
        data_ = std::make_unique<TDM_Report>(*ctx_.Dm, ctx_.Setup, ctx_.Paths, ctx_.prompter);
    // Defaults for the three replaceable actions.
    PrintPages = printOnPrinter;
    ChoosePdfFile = [this](const QString& suggested) {
        FileDialogSetup setup;
        setup.Caption = QString::fromUtf8("Сохранить PDF");
        setup.ObjectName = "SavePdfDlg";
        setup.Filters = {QString::fromUtf8("Документ PDF (*.pdf)")};
        setup.DefaultSuffix = "pdf";
        setup.File = suggested;
        return ChooseFileToSave(this, setup);
    };
    // The preview's own print action uses the current row's copy count, or 1 when there is no row.
    ShowPreview = [this](TPreparedReport pages, const QString& title) {
        TReportPreview preview(
            std::move(pages), title, ctx_.prompter,
            [this](const TPreparedReport& p) {
                const int row = currentRow();
                return PrintPages(p, PrinterCombo->currentText(), row < 0 ? 1 : records_[row].Copies);
            },
            this);
        preview.exec();
    };

    // Rows are added by BuildList.
    Grid = new QTableWidget(0, 3, this);
    Grid->setObjectName("Grid");
    Grid->setHorizontalHeaderLabels(
        {QString::fromUtf8("Печать"), QString::fromUtf8("Копий"), QString::fromUtf8("Документ")});
    Grid->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setAlternatingRowColors(true);
    Grid->verticalHeader()->hide();

    ShowAllCheck = new QCheckBox(QString::fromUtf8("Показать все"), this);
    ShowAllCheck->setObjectName("ShowAllCheck");
    PrinterCombo = new QComboBox(this);
    PrinterCombo->setObjectName("PrinterCombo");
    PrinterCombo->addItems(QPrinterInfo::availablePrinterNames());
    // Preselects the system's default printer among the available ones.
    PrinterCombo->setCurrentText(QPrinterInfo::defaultPrinterName());

    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(name);
        return b;
    };
    PreviewBut = button("PreviewBut", "Просмотр");
    PreviewBut->setDefault(true);
    PrintBut = button("PrintBut", "Печать");
    PdfBut = button("PdfBut", "PDF...");
    PrintGroupBut = button("PrintGroupBut", "Печать группы");
    CancelBut = button("CancelBut", "Отмена");
    OptionsBut = button("OptionsBut", "Настройка...");
    // This button stays disabled; setControlsEnabled leaves it out.
    OptionsBut->setEnabled(false);

    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QString::fromUtf8("Принтер"), this));
    printerRow->addWidget(PrinterCombo, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {PreviewBut, PrintBut, PdfBut, PrintGroupBut, OptionsBut, CancelBut})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(Grid);
    left->addWidget(ShowAllCheck);
    left->addLayout(printerRow);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    setLayout(top);

    // Toggling rereads the list. BuildList first saves any edits, so they survive the switch.
    connect(ShowAllCheck, &QCheckBox::toggled, this, [this] { BuildList(); });
    connect(PreviewBut, &QPushButton::clicked, this, &TReportListDlg::Preview);
    connect(PrintBut, &QPushButton::clicked, this, &TReportListDlg::Print);
    connect(PdfBut, &QPushButton::clicked, this, &TReportListDlg::SavePdf);
    connect(PrintGroupBut, &QPushButton::clicked, this, &TReportListDlg::PrintGroup);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { Preview(); });
    // itemChanged also fires while BuildList is filling cells. filling_ suppresses takeEdits then,
    // while records_ is already new and its rows are only partly built.
    connect(Grid, &QTableWidget::itemChanged, this, [this] {
        if (!filling_)
            takeEdits();
    });
}

TReportListDlg::~TReportListDlg() = default;

int TReportListDlg::Execute(const ReportObject& object) {
    // The object must be set before BuildList, because the report group is taken from it.
    SetObject(object);
    BuildList();
    return exec();
}

void TReportListDlg::BuildList() {
    // Edits made so far are kept in the table before it is read again.
    saveEdits();
    records_.clear();
    if (ctx_.Dm) {
        try {
            // If reading fails, records_ stays empty and the grid is emptied; read_ keeps its
            // earlier contents.
            records_ =
                ReadReportList(*ctx_.Dm, ReportGroupOf(object_), ShowAllCheck->isChecked(), ctx_.prompter);
            read_ = records_;
        } catch (const KvfError& e) {
            ctx_.prompter.Error(e.what());
        }
    }
    filling_ = true;
    Grid->setRowCount(static_cast<int>(records_.size()));
    for (int row = 0; row < static_cast<int>(records_.size()); ++row) {
        const TReportRecord& r = records_[static_cast<size_t>(row)];
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Only Default == 1 counts as checked; any other value shows unchecked.
        check->setCheckState(r.Default == 1 ? Qt::Checked : Qt::Unchecked);
        Grid->setItem(row, ColDefault, check);
        auto* copies = new QTableWidgetItem;
        // Storing an int under EditRole lets the default delegate edit the count as a number.
        copies->setData(Qt::EditRole, r.Copies);
        Grid->setItem(row, ColCopies, copies);
        auto* name = new QTableWidgetItem(utf(r.Name));
        // The name cell has no editable flag, so only the checkbox and copies cells can change.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        Grid->setItem(row, ColName, name);
    }
    filling_ = false;
    if (!records_.empty())
        Grid->selectRow(0);
}

// Copies the grid's state into records_, clamping the copy count at zero, so -3 becomes 0. The
// loop stops at the shorter of the grid and records_.
void TReportListDlg::takeEdits() {
    for (int row = 0; row < Grid->rowCount() && row < static_cast<int>(records_.size()); ++row) {
        TReportRecord& r = records_[static_cast<size_t>(row)];
        if (QTableWidgetItem* check = Grid->item(row, ColDefault))
            r.Default = check->checkState() == Qt::Checked ? 1 : 0;
        if (QTableWidgetItem* copies = Grid->item(row, ColCopies))
            r.Copies = std::max(0, copies->data(Qt::EditRole).toInt());
    }
}

// Writes only the rows whose Default or Copies differ from what was read. read_ is updated after a
// successful write, so the same change is not written twice. After a failure read_ is kept, so the
// change is tried again next time.
void TReportListDlg::saveEdits() {
    if (!ctx_.Dm || records_.empty())
        return;
    takeEdits();
    std::vector<TReportRecord> changed;
    for (size_t i = 0; i < records_.size() && i < read_.size(); ++i) {
        if (records_[i].Default != read_[i].Default || records_[i].Copies != read_[i].Copies)
            changed.push_back(records_[i]);
    }
    if (changed.empty())
        return;
    try {
        WriteReportChoices(*ctx_.Dm, changed);
        read_ = records_;
    } catch (const KvfError& e) {
        ctx_.prompter.Error(e.what());
    }
}

// accept, reject and closing the window all end in done, so edits are saved on every way out.
void TReportListDlg::done(int result) {
    saveEdits();
    QDialog::done(result);
}

int TReportListDlg::currentRow() const {
    const int row = Grid->currentRow();
    // Falls back to the first row when Grid has no valid current row; -1 only when there are no
    // records. For example, Grid row -1 with 3 records gives 0.
    return row >= 0 && row < static_cast<int>(records_.size()) ? row : (records_.empty() ? -1 : 0);
}

void TReportListDlg::setControlsEnabled(bool on) {
    // OptionsBut is not in this list, so it stays disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{Grid, ShowAllCheck, PrinterCombo, PreviewBut, PrintBut,
                                                      PdfBut, PrintGroupBut, CancelBut})
        w->setEnabled(on);
}

std::optional<TPreparedReport> TReportListDlg::prepare(const TReportRecord& record, Failure& failure,
                                                       std::string& message) {
    // On failure, failure says which kind it was and message holds the detail: the missing path
    // for MissingFile, or text for Other.
    failure = Failure::None;
    const std::string path = TemplatePath(ctx_.Paths.ReportDir, record.FileName);
    if (!std::filesystem::is_regular_file(path)) {
        failure = Failure::MissingFile;
        message = path;
        return std::nullopt;
    }
    if (!data_) {
        failure = Failure::Other;
        message = "Нет данных каталога";
        return std::nullopt;
    }
    // A range of 0 to 0 shows a busy indicator, and the dialog appears only if preparing takes
    // over 500 ms.
    QProgressDialog progress(QString::fromUtf8("Построение отчета \"%1\"...").arg(utf(record.Name)),
                             QString::fromUtf8("Прервать"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    ReportMeasure measure;
    try {
        // The callback reports the page count so far. processEvents keeps the progress dialog
        // responsive so its cancel button works, and the callback returns false once the user has
        // cancelled.
        return PrepareTemplate(*data_, object_, path, measure.canvas(), [&](int pages) {
            progress.setLabelText(
                QString::fromUtf8("Построение отчета \"%1\": страниц %2").arg(utf(record.Name)).arg(pages));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    } catch (const KvfError& e) {
        failure = Failure::Other;
        message = e.what();
        return std::nullopt;
    }
}

std::optional<TPreparedReport> TReportListDlg::prepareCurrent(TReportRecord& record) {
    const int row = currentRow();
    if (row < 0)
        return std::nullopt;
    // Cell edits are taken first, so the returned record carries the copy count currently shown.
    takeEdits();
    record = records_[static_cast<size_t>(row)];
    Failure failure;
    std::string message;
    std::optional<TPreparedReport> pages = prepare(record, failure, message);
    if (failure == Failure::MissingFile)
        ctx_.prompter.Error("Невозможно найти файл отчета!\r\nФайл: " + message + ".");
    else if (failure == Failure::Other)
        ctx_.prompter.ErrorDetail("Ошибка подготовки отчета", message);
    return pages;
}

void TReportListDlg::Preview() {
    TReportRecord record;
    if (std::optional<TPreparedReport> pages = prepareCurrent(record))
        ShowPreview(std::move(*pages), utf(record.Name));
}

void TReportListDlg::Print() {
    TReportRecord record;
    std::optional<TPreparedReport> pages = prepareCurrent(record);
    // A printing error is reported only when the pages were built; a failed build was already
    // reported in prepareCurrent.
    if (pages && !PrintPages(*pages, PrinterCombo->currentText(), record.Copies))
        ctx_.prompter.Error("Не удалось начать печать на принтере \"" +
                            PrinterCombo->currentText().toStdString() + "\"");
}

QString TReportListDlg::SuggestedPdfPath(const TReportRecord& record) const {
    // Uses the documents folder, or the home folder when that is missing.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const std::string number =
        std::visit([](auto* object) { return object != nullptr ? numberOf(*object) : ""; }, object_);
    QString name = utf(number.empty() ? record.Name : number);
    // An order number may hold characters a file name cannot.
    name.replace(QRegularExpression(R"([/\\:*?"<>|])"), "_");
    name = name.trimmed();
    if (name.isEmpty())
        name = QString::fromUtf8("Отчет");
    return QDir(folder).filePath(name + ".pdf");
}

void TReportListDlg::SavePdf() {
    TReportRecord record;
    std::optional<TPreparedReport> pages = prepareCurrent(record);
    if (!pages)
        return;
    const QString chosen = ChoosePdfFile(SuggestedPdfPath(record));
    if (chosen.isEmpty())
        return;
    try {
        SaveReportPdf(*pages, WithPdfExtension(chosen.toStdString()));
    } catch (const KvfError& e) {
        ctx_.prompter.Error(e.what());
    }
}

void TReportListDlg::PrintGroup() {
    if (records_.empty())
        return;
    takeEdits();
    const int remembered = currentRow();
    setControlsEnabled(false);
    // Loops over a snapshot of the records, with controls disabled, so the list cannot be rebuilt
    // or edited mid-run.
    const std::vector<TReportRecord> records = records_;
    for (size_t i = 0; i < records.size(); ++i) {
        const TReportRecord& record = records[i];
        if (record.Default != 1)
            continue;
        // Each checked report's row is selected while it is being printed; the earlier selection
        // is restored at the end.
        Grid->selectRow(static_cast<int>(i));
        Failure failure;
        std::string message;
        std::optional<TPreparedReport> pages = prepare(record, failure, message);
        // A printer that will not start becomes Failure::Other, so it gets the same
        // continue-or-stop question.
        if (failure == Failure::None && !PrintPages(*pages, PrinterCombo->currentText(), record.Copies)) {
            failure = Failure::Other;
            message = "Не удалось начать печать";
        }
        // Answer 1 ("Продолжить") goes on to the next report; any other answer stops the run.
        if (failure == Failure::MissingFile &&
            ctx_.prompter.TwoButton("Вопрос", "Невозможно найти файл отчета!\r\n" + message, "Продолжить",
                                    "Остановить") != 1)
            break;
        if (failure == Failure::Other &&
            ctx_.prompter.TwoButton("Вопрос", "Ошибка печати группы отчетов!\r\n" + message, "Продолжить",
                                    "Остановить") != 1)
            break;
    }
    if (remembered >= 0)
        Grid->selectRow(remembered);
    setControlsEnabled(true);
}

// Runs the modal print dialog for a single order.
void ExecuteReportList(TAppContext& ctx, TkvfOrder& order, QWidget* parent) {
    TReportListDlg dialog(ctx, parent);
    dialog.Execute(&order);
}

// Runs the modal print dialog for an order selection.
void ExecuteReportList(TAppContext& ctx, TkvfOrderSelection& selection, QWidget* parent) {
    TReportListDlg dialog(ctx, parent);
    dialog.Execute(&selection);
}

} // namespace kvf
