/*
 * Base of the supplier export dialogs. runExport checks the source and the open catalog, then
 * loads the remembered values into the controls and shows the dialog. accept lets it close only
 * after CheckExportValues passes. After that the values are saved and the file is written with
 * catalog lookups over ctx_.Dm. AnnounceWritten follows a successful write, and AfterWrite always
 * runs. Subclasses hook in through LoadValues, CompleteValues, AfterWrite and AnnounceWritten. The
 * file name is rebuilt whenever the firm code is typed or the order number changes.
 */
#include "ui/dialogs/export_dlg.h"

#include "base/error.h"
#include "base/prompter.h"
#include "catalog/catalog_lookups.h"
#include "config/paths.h"
#include "config/setup.h"
#include "exports/export_source.h"
#include "exports/supplier_export.h"
#include "ui/windows/app_context.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace kvf {

namespace {

// This is day 0 of the OLE Automation date scale, which stores dates as a double count of days.
const QDate kOleEpoch(1899, 12, 30);

// floor drops the time of day. Example: 2.75 gives the epoch plus 2 days, and -0.5 gives the day
// before the epoch. toOleDate returns whole days, so any time part is lost on a round trip.
QDate toQDate(double oleDate) {
    return kOleEpoch.addDays(static_cast<qint64>(std::floor(oleDate)));
}

double toOleDate(const QDate& date) {
    return static_cast<double>(kOleEpoch.daysTo(date));
}

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TPZExpDlg::TPZExpDlg(const SupplierFormat& format, TAppContext& ctx, const char* caption, NameField nameField,
                     QWidget* parent)
    : QDialog(parent), format_(format), ctx_(ctx) {
    setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout;
    // Each call adds a labelled line edit as the next form row, so the order of the calls fixes
    // the row order.
    auto edit = [&](const char* name, const char* label) {
        auto* line = new QLineEdit(this);
        line->setObjectName(name);
        form_->addRow(QString::fromUtf8(label), line);
        return line;
    };
    FirmIDEdit = edit("FirmIDEdit", "Шифр фирмы");
    FirmNameEdit = edit("FirmNameEdit", "Наименование фирмы");
    OrderNoEdit = new QSpinBox(this);
    OrderNoEdit->setObjectName("OrderNoEdit");
    OrderNoEdit->setRange(0, 9999);
    form_->addRow(QString::fromUtf8("Номер заявки"), OrderNoEdit);
    OrderNameEdit = edit(nameField.Object, nameField.Label);
    OrderDateEdit = new QDateEdit(this);
    OrderDateEdit->setObjectName("OrderDateEdit");
    OrderDateEdit->setCalendarPopup(true);
    OrderDateEdit->setDisplayFormat("dd.MM.yyyy");
    form_->addRow(QString::fromUtf8("Дата"), OrderDateEdit);
    FileNameEdit = edit("FileNameEdit", "Файл экспорта");
    FileNameEdit->setMinimumWidth(360);
    layout->addLayout(form_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkBut = buttons->button(QDialogButtonBox::Ok);
    OkBut->setObjectName("OkBut");
    OkBut->setDefault(true);
    CancelBut = buttons->button(QDialogButtonBox::Cancel);
    CancelBut->setObjectName("CancelBut");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    OpenFolder = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };

    // textEdited fires only on typing, not on setText, so LoadValues does not rebuild the name
    // through this edit. valueChanged also fires on setValue, which is why LoadValues blocks
    // OrderNoEdit.
    connect(FirmIDEdit, &QLineEdit::textEdited, this, [this] { RebuildFileName(); });
    connect(OrderNoEdit, &QSpinBox::valueChanged, this, [this] { RebuildFileName(); });
}

void TPZExpDlg::AnnounceWritten(const TExportValues& values) {
    // A return of 2 means the second button, which opens the folder that contains the written
    // file.
    if (ctx_.prompter.TwoButton("Экспорт", "Файл экспорта записан:\r\n" + values.FileName, "OK",
                                "Открыть папку") == 2)
        OpenFolder(QFileInfo(qt(values.FileName)).absolutePath());
}

void TPZExpDlg::RebuildFileName() {
    // This overwrites any file name typed by hand.
    FileNameEdit->setText(qt(ExportFileName(format_, ctx_.Paths.ExportDir, FirmIDEdit->text().toStdString(),
                                            OrderNoEdit->value())));
}

void TPZExpDlg::LoadValues(const TExportValues& values) {
    // The blocker stops setValue from triggering a rebuild while the controls fill. The stored
    // file name set last is what stays.
    const QSignalBlocker block(OrderNoEdit);
    FirmIDEdit->setText(qt(values.FirmID));
    FirmNameEdit->setText(qt(values.FirmName));
    OrderNoEdit->setValue(values.OrderNo);
    OrderNameEdit->setText(qt(values.OrderName));
    OrderDateEdit->setDate(toQDate(values.OrderDate));
    FileNameEdit->setText(qt(values.FileName));
}

TExportValues TPZExpDlg::Values() const {
    TExportValues values;
    values.FirmID = FirmIDEdit->text().toStdString();
    values.FirmName = FirmNameEdit->text().toStdString();
    values.OrderNo = OrderNoEdit->value();
    values.OrderName = OrderNameEdit->text().toStdString();
    values.OrderDate = toOleDate(OrderDateEdit->date());
    values.FileName = FileNameEdit->text().toStdString();
    // Subclasses add their own fields after the base fields are read.
    CompleteValues(values);
    return values;
}

void TPZExpDlg::accept() {
    try {
        // The values are checked with the subclass additions included. On KvfError the warning is
        // shown and the dialog stays open.
        CheckExportValues(Values());
    } catch (const KvfError& e) {
        ctx_.prompter.Warning(e.what());
        return;
    }
    QDialog::accept();
}

bool TPZExpDlg::ExportOrder(TkvfOrder& order) {
    return runExport({&order, nullptr});
}

bool TPZExpDlg::ExportSelection(TkvfOrderSelection& selection) {
    return runExport({nullptr, &selection});
}

bool TPZExpDlg::runExport(const TExportSource& source) {
    Prompter& prompter = ctx_.prompter;
    try {
        source.CheckExportable();
        // The missing-catalog case is thrown inside the same try, so it is reported like an
        // unexportable source, and nothing is loaded.
        if (ctx_.Dm == nullptr)
            throw KvfError("Каталог не открыт: экспорт невозможен.");
    } catch (const KvfError& e) {
        prompter.Warning(e.what());
        return false;
    }
    LoadValues(LoadExportValues(format_, ctx_.registry, ctx_.Setup, source.Number(), ctx_.Paths.ExportDir,
                                prompter));
    if (exec() != QDialog::Accepted)
        return false;
    const TExportValues values = Values();
    // The values are saved before writing, so they are remembered even if the write is declined or
    // fails.
    SaveExportValues(format_, values, ctx_.registry, prompter);
    CatalogLookups catalog(*ctx_.Dm);
    ExportWriteContext context{prompter, catalog, ctx_.Paths.OrdersDir};
    // Only a Written result is announced. AfterWrite runs either way, and the function returns
    // true because OK was pressed.
    if (WriteExportFile(format_, values, source, context) == ExportWriteResult::Written)
        AnnounceWritten(values);
    AfterWrite(values);
    return true;
}

} // namespace kvf
