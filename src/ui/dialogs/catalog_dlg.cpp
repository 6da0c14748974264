/*
 * Edits the catalog table through a TTableModel shown in a TDataGrid and driven by a navigator.
 * Two read-only lookup models over the currency and price-group tables feed the combos. syncCombos
 * moves the combos to match the current row's hidden key columns after each row change or data
 * change. Choosing in a combo writes the looked-up key back into the row. Printing renders the
 * shown columns as an HTML table. Comparing opens another catalog folder into a separate TDM and
 * hands the CompareRegistry result to TRegistryCompareDlg. Every close passes through PostOnClose.
 */
#include "ui/dialogs/catalog_dlg.h"

#include "base/error.h"
#include "base/prompter.h"
#include "catalog/tdm.h"
#include "registry/registry_compare.h"
#include "ui/dialogs/currency_dlg.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/registry_compare_dlg.h"
#include "ui/models/table_model.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/db_navigator.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace kvf {

namespace {

// Columns after the shown ones that the lookup combos read (hidden in the grid).
constexpr int CurrencyKeyColumn = 10;
// These indexes are the 0-based positions of "Currency" and "PriceGrp" in the column list below.
// PrintTable also uses CurrencyKeyColumn as its column count, so reordering that list breaks both
// the lookups and the printout.
constexpr int PriceGroupKeyColumn = 11;

} // namespace

TCatalogDlg::TCatalogDlg(TDM& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter) {
    setObjectName("CatalogDlg");
    setWindowTitle(QString::fromUtf8("Справочник комплектующих"));
    auto* layout = new QVBoxLayout(this);

    navigator_ = nullptr;
    grid_ = new TDataGrid(this);
    grid_->setObjectName("Grid");
    model_ = new TTableModel(dm.T_Catalog,
                             {{"Article", QString::fromUtf8("Артикул"), 15},
                              {"ProdArticle", QString::fromUtf8("Артикул производителя #1"), 15},
                              {"ProdArticle2", QString::fromUtf8("Артикул производителя #2"), 15},
                              {"ProdArticle3", QString::fromUtf8("Артикул производителя #3"), 15},
                              {"Price", QString::fromUtf8("Цена"), 10},
                              {"CurrencyLookup", QString(), 6},
                              {"PriceGroupLookup", QString::fromUtf8("Ценовая группа"), 12},
                              {"Name", QString::fromUtf8("Наименование"), 40},
                              {"Unit", QString::fromUtf8("Ед.изм."), 6},
                              {"Virtual", QString::fromUtf8("Фиктивный"), 8},
                              {"Currency", QString(), 4},
                              {"PriceGrp", QString(), 4}},
                             prompter, this);
    grid_->SetTableModel(model_);
    // Hidden columns can still be read through the model, which is how syncCombos gets the keys.
    grid_->setColumnHidden(CurrencyKeyColumn, true);
    grid_->setColumnHidden(PriceGroupKeyColumn, true);

    // The button list has no insert or delete, so rows can be browsed and edited here but not
    // added or removed.
    navigator_ = new TDBNavigator(*grid_, prompter,
                                  {NavButton::First, NavButton::PriorPage, NavButton::Prior, NavButton::Next,
                                   NavButton::NextPage, NavButton::Last, NavButton::Edit, NavButton::Post,
                                   NavButton::Cancel, NavButton::Refresh},
                                  this);
    navigator_->setObjectName("Navigator");
    auto* top = new QHBoxLayout;
    top->addWidget(navigator_);

    // Column 0 (Name) is what each combo displays. Column 1 (the ID) is the key that syncCombos
    // and the activated handlers compare and write.
    currencies_ = new TTableModel(dm.T_Currency, {{"Name", {}, 5}, {"ID", {}, 4}}, prompter, this);
    currencies_->SetReadOnly(true);
    priceGroups_ = new TTableModel(dm.T_PriceGrp, {{"Name", {}, 20}, {"GroupID", {}, 4}}, prompter, this);
    priceGroups_->SetReadOnly(true);
    currencyCombo_ = new QComboBox(this);
    currencyCombo_->setObjectName("CurrencyCombo");
    currencyCombo_->setModel(currencies_);
    priceGroupCombo_ = new QComboBox(this);
    priceGroupCombo_->setObjectName("PriceGroupCombo");
    priceGroupCombo_->setModel(priceGroups_);
    auto* combos = new QFormLayout;
    combos->addRow(QString::fromUtf8("Валюта"), currencyCombo_);
    combos->addRow(QString::fromUtf8("Ценовая группа"), priceGroupCombo_);
    top->addLayout(combos);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    auto* printBut = new QPushButton(QString::fromUtf8("Печать"), this);
    printBut->setObjectName("PrintBut");
    connect(printBut, &QPushButton::clicked, this, [this] { print(); });
    auto* okBut = new QPushButton("OK", this);
    okBut->setObjectName("OkBut");
    okBut->setDefault(true);
    connect(okBut, &QPushButton::clicked, this, &QDialog::accept);
    compareBut_ = new QPushButton(QString::fromUtf8("Сравнить с каталогом..."), this);
    compareBut_->setObjectName("CompareBut");
    compareBut_->setEnabled(false);
    connect(compareBut_, &QPushButton::clicked, this, [this] { compare(); });
    bottom->addWidget(printBut);
    bottom->addWidget(compareBut_);
    bottom->addStretch();
    bottom->addWidget(okBut);
    layout->addLayout(bottom);

    // A row change and any data change both resync the combos, and a data change includes the key
    // fields that the combos themselves write.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { syncCombos(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { syncCombos(); });
    // activated fires only on a user choice, not on the setCurrentIndex calls in syncCombos, so
    // syncing never writes back into the row.
    connect(currencyCombo_, &QComboBox::activated, this, [this](int index) {
        model_->SetField(grid_->CurrentRow(), "Currency", currencies_->CellText(index, 1));
    });
    connect(priceGroupCombo_, &QComboBox::activated, this, [this](int index) {
        model_->SetField(grid_->CurrentRow(), "PriceGrp", priceGroups_->CellText(index, 1));
    });
    // The initial sync makes the combos match the first current row before the dialog is shown.
    syncCombos();
    resize(900, 600);
}

void TCatalogDlg::PlaceIn(const QRect& clientArea) {
    // Example: an area at 0,0 sized 1000x700 gives 50,50 sized 900x600. Each size is kept at 100
    // or more for small areas.
    setGeometry(clientArea.x() + 50, clientArea.y() + 50, std::max(100, clientArea.width() - 100),
                std::max(100, clientArea.height() - 100));
}

void TCatalogDlg::SetOrdersFolder(const std::string& folder) {
    ordersFolder_ = folder;
    // An empty folder leaves comparing disabled.
    compareBut_->setEnabled(!folder.empty());
}

void TCatalogDlg::compare() {
    // An empty folder name skips the comparison.
    const QString folder = ChooseFolder(this, QString::fromUtf8("Папка нового каталога"), QString());
    if (!folder.isEmpty())
        CompareWith(folder);
}

TRegistryCompareDlg* TCatalogDlg::CompareWith(const QString& folder) {
    // The other catalog lives only in this local TDM for the duration of the comparison. The
    // result window is given dm_, not the candidate.
    TDM candidate;
    try {
        // The order list must be active because its RecordCount sets the first progress maximum.
        if (!dm_.T_OrderList.Active())
            dm_.T_OrderList.Open();
        candidate.DB_Catalog.Open(folder.toStdString(), false);
    } catch (const KvfError& e) {
        // An error from either open is shown and nothing is compared.
        prompter_.Error(e.what());
        return nullptr;
    }
    // When the catalog tables fail to open, this returns nullptr without showing a message here.
    if (!candidate.OpenCatalogTables(prompter_))
        return nullptr;

    QProgressDialog progress(QString::fromUtf8("Пересчет заказов реестра..."), QString::fromUtf8("Отмена"), 0,
                             dm_.T_OrderList.RecordCount(), this);
    // The progress dialog blocks only this window. A minimum duration of 0 shows it at once.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    std::vector<OrderComparison> orders =
        CompareRegistry(dm_, candidate, ordersFolder_, prompter_, false, [&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    // After a cancel, the partial results are dropped.
    if (progress.wasCanceled())
        return nullptr;
    progress.close();
    // The result window is modeless and deletes itself when closed, so the returned pointer is
    // valid only until the user closes it.
    auto* result = new TRegistryCompareDlg(std::move(orders), dm_, this);
    result->setAttribute(Qt::WA_DeleteOnClose);
    result->show();
    return result;
}

// Each combo gets the index of the first lookup row whose key equals the current row's key, or -1
// when there is no current row or no match, which blanks the combo. Example: a key of "2" against
// lookup keys "1","2" gives index 1.
void TCatalogDlg::syncCombos() {
    const int row = grid_->CurrentRow();
    auto sync = [row, this](QComboBox* combo, TTableModel* list, int keyColumn) {
        const QString key = row < 0 ? QString() : model_->CellText(row, keyColumn);
        int found = -1;
        // The found < 0 condition stops the scan at the first match, so with duplicate keys the
        // first one wins.
        for (int r = 0; r < list->rowCount() && found < 0; ++r) {
            if (list->CellText(r, 1) == key) {
                found = r;
            }
        }
        combo->setCurrentIndex(found);
    };
    sync(currencyCombo_, currencies_, CurrencyKeyColumn);
    sync(priceGroupCombo_, priceGroups_, PriceGroupKeyColumn);
}

void TCatalogDlg::PrintTable(QPrinter& printer) const {
    // Headers and cells are HTML-escaped so that text containing < or & prints as typed.
    QString html =
        "<h3>" + windowTitle().toHtmlEscaped() + "</h3><table border=1 cellspacing=0 cellpadding=2><tr>";
    // Columns 0 to 9 are printed, including CurrencyLookup with its empty header. The two key
    // columns are not.
    for (int c = 0; c < CurrencyKeyColumn; ++c) {
        html += "<th>" + model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toHtmlEscaped() +
                "</th>";
    }
    html += "</tr>";
    for (int r = 0; r < model_->rowCount(); ++r) {
        html += "<tr>";
        for (int c = 0; c < CurrencyKeyColumn; ++c) {
            html += "<td>" + model_->CellText(r, c).toHtmlEscaped() + "</td>";
        }
        html += "</tr>";
    }
    html += "</table>";
    QTextDocument document;
    // The 7-point default font is set before setHtml so that the whole table uses it.
    QFont font = document.defaultFont();
    font.setPointSize(7);
    document.setDefaultFont(font);
    document.setHtml(html);
    document.print(&printer);
}

void TCatalogDlg::print() {
    // Printing is landscape at high resolution, and nothing is printed unless the print dialog is
    // accepted.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        PrintTable(printer);
    }
}

// OK, Escape and the close button all arrive here. If posting fails, done is not passed on and the
// dialog stays open.
void TCatalogDlg::done(int result) {
    if (PostOnClose(*grid_, *model_)) {
        QDialog::done(result);
    }
}

} // namespace kvf
