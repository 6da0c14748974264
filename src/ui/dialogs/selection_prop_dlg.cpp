/*
 * Edits the properties of an order selection: number, date, name, VAT rate, price group, rounding,
 * currency with its list of exchange rates, and notes. Run points the dialog at a selection, and
 * fill copies its fields and a private copy of its rates into the widgets. Only an accepted dialog
 * writes them back, through apply. A rate is edited by a line edit laid over the rate column, and
 * closeRateEdit is the only path that stores an edited rate. pricingChanged_ records whether the
 * last apply changed anything that affects prices.
 */
#include "ui/dialogs/selection_prop_dlg.h"

#include "base/number_format.h"
#include "base/ole_date.h"
#include "base/prompter.h"
#include "base/text.h"
#include "catalog/catalog_lookups.h"
#include "config/setup.h"
#include "model/order_selection.h"
#include "qt/qt_text.h"
#include "ui/widgets/ansi_text_check.h"
#include "ui/widgets/money_text.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvf {

namespace {

// Turns a stored date number into a QDate from the year, month and day that DecodeDate gives.
QDate qdate(double ole) {
    int y = 0, m = 0, d = 0;
    DecodeDate(ole, y, m, d);
    return QDate(y, m, d);
}

} // namespace

TSelectionPropDlg::TSelectionPropDlg(TkvfSetup& setup, CatalogLookups& lookups, Prompter& prompter,
                                     QWidget* parent)
    : QDialog(parent), setup_(setup), lookups_(lookups), prompter_(prompter) {
    setObjectName("SelectionPropDlg");
    setWindowTitle(QString::fromUtf8("Выборка"));
    auto* pages = new QTabWidget(this);

    auto* page1 = new QWidget;
    page1->setObjectName("TS_1");
    auto* form = new QFormLayout(page1);
    selectionNoEdit_ = new QLineEdit(page1);
    selectionNoEdit_->setObjectName("SelectionNoEdit");
    form->addRow(QString::fromUtf8("Выборка №"), selectionNoEdit_);
    regDateEdit_ = new QDateEdit(page1);
    regDateEdit_->setObjectName("RegDateEdit");
    regDateEdit_->setDisplayFormat("dd.MM.yyyy");
    regDateEdit_->setCalendarPopup(true);
    form->addRow(QString::fromUtf8("От"), regDateEdit_);
    nameEdit_ = new QLineEdit(page1);
    nameEdit_->setObjectName("NameEdit");
    form->addRow(QString::fromUtf8("Наименование"), nameEdit_);
    ndsTaxEdit_ = new QDoubleSpinBox(page1);
    ndsTaxEdit_->setObjectName("NDSTaxEdit");
    ndsTaxEdit_->setDecimals(2);
    ndsTaxEdit_->setRange(0, 100);
    form->addRow(QString::fromUtf8("Ставка НДС, %"), ndsTaxEdit_);
    priceGrpNoCombo_ = new QComboBox(page1);
    priceGrpNoCombo_->setObjectName("PriceGrpNoCombo");
    // The price group combo is hidden and not placed in the form; fill still sets it from the
    // selection, and apply writes its index back.
    priceGrpNoCombo_->hide();
    roundModeCombo_ = new QComboBox(page1);
    roundModeCombo_->setObjectName("RoundModeCombo");
    roundModeCombo_->addItems({QString::fromUtf8("Нет"), QString::fromUtf8("До мин. торговой величины")});
    form->addRow(QString::fromUtf8("Режим округления"), roundModeCombo_);
    currencyCombo_ = new QComboBox(page1);
    currencyCombo_->setObjectName("CurrencyCombo");
    form->addRow(QString::fromUtf8("Валюта"), currencyCombo_);
    rateList_ = new QTreeWidget(page1);
    rateList_->setObjectName("ListView");
    rateList_->setRootIsDecorated(false);
    rateList_->setHeaderLabels({QString::fromUtf8("Валюта"), QString::fromUtf8("Курс")});
    // The list's event filter turns Enter into editing the current rate.
    rateList_->installEventFilter(this);
    form->addRow(new QLabel(QString::fromUtf8("Курсы валют"), page1));
    form->addRow(rateList_);
    // The rate editor is a child of the list's viewport, so the geometry editRate gives it is in
    // viewport coordinates, the same ones visualItemRect returns.
    rateEdit_ = new QLineEdit(rateList_->viewport());
    rateEdit_->setObjectName("RateEdit");
    // Accepts 0 to 1e9 with up to 4 decimals; the C locale makes the point the decimal separator
    // whatever the system locale.
    auto* validator = new QDoubleValidator(0, 1e9, 4, rateEdit_);
    validator->setLocale(QLocale::c());
    rateEdit_->setValidator(validator);
    rateEdit_->hide();
    // Filtered for Enter, Escape and loss of focus, which close the editor (see eventFilter).
    rateEdit_->installEventFilter(this);
    auto* currencyBut = new QPushButton(QString::fromUtf8("Установить текущий курс"), page1);
    currencyBut->setObjectName("CurrencyBut");
    form->addRow(currencyBut);
    pages->addTab(page1, QString::fromUtf8("Реквизиты"));

    auto* page3 = new QWidget;
    page3->setObjectName("TS_3");
    auto* notes = new QVBoxLayout(page3);
    memo_ = new QPlainTextEdit(page3);
    memo_->setObjectName("Memo");
    notes->addWidget(memo_);
    auto* clearBut = new QPushButton(QString::fromUtf8("Очистить"), page3);
    clearBut->setObjectName("ClearBut");
    notes->addWidget(clearBut, 0, Qt::AlignLeft);
    pages->addTab(page3, QString::fromUtf8("Примечания"));

    auto* okBut = new QPushButton(QString::fromUtf8("OK"), this);
    okBut->setObjectName("OkBut");
    okBut->setDefault(true);
    auto* cancelBut = new QPushButton(QString::fromUtf8("Отмена"), this);
    cancelBut->setObjectName("CancelBut");
    auto* helpBut = new QPushButton(QString::fromUtf8("Справка"), this);
    helpBut->setObjectName("HelpBut");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okBut);
    buttons->addWidget(cancelBut);
    buttons->addWidget(helpBut);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    // OK goes to the overridden accept, which validates and may keep the dialog open.
    connect(okBut, &QPushButton::clicked, this, &TSelectionPropDlg::accept);
    connect(cancelBut, &QPushButton::clicked, this, &TSelectionPropDlg::reject);
    connect(clearBut, &QPushButton::clicked, memo_, &QPlainTextEdit::clear);
    connect(helpBut, &QPushButton::clicked, this, [this] {
        OpenUserGuide(prompter_, QCoreApplication::applicationDirPath(), "selections", GuideOpener);
    });
    connect(currencyBut, &QPushButton::clicked, this, &TSelectionPropDlg::CurrencyButClick);
    connect(rateList_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { editRate(item); });
}

bool TSelectionPropDlg::Run(TkvfOrderSelection& selection) {
    // selection_ is set only while the dialog runs, so CurrencyButClick and accept can reach the
    // selection; it is cleared afterwards so no pointer outlives the call.
    selection_ = &selection;
    fill(selection);
    const bool ok = exec() == QDialog::Accepted;
    selection_ = nullptr;
    return ok;
}

void TSelectionPropDlg::fill(const TkvfOrderSelection& selection) {
    priceGrpNoCombo_->clear();
    // The price group names are reloaded on each fill so the combo's indices match
    // setup_.PriceGroupNames; apply treats no selection (-1) as group 0.
    for (const std::string& name : setup_.PriceGroupNames)
        priceGrpNoCombo_->addItem(qs(name));
    selectionNoEdit_->setText(qs(selection.SelNo));
    regDateEdit_->setDate(qdate(selection.SelDate));
    nameEdit_->setText(qs(selection.SelName));
    priceGrpNoCombo_->setCurrentIndex(selection.PriceGroupNo);
    ndsTaxEdit_->setValue(selection.NDSTax);
    roundModeCombo_->setCurrentIndex(selection.RoundMode);
    QStringList note;
    for (const std::string& line : selection.Note)
        note << qs(line);
    // The note lines are joined with '\n' here and split again by SplitLines in apply.
    memo_->setPlainText(note.join('\n'));
    rates_.clear();
    // The rates are copied, so edits and "Установить текущий курс" change only rates_ until apply;
    // cancelling leaves the selection's currencies as they were.
    for (const auto& item : selection.Currencies)
        rates_.push_back(*item);
    showRates(selection.CurrencyID);
}

void TSelectionPropDlg::showRates(int currency) {
    rateList_->clear();
    currencyCombo_->clear();
    // The combo and the list are rebuilt from rates_ in the same order, so combo index i, list row
    // i and rates_[i] are the same currency. The first rate with the given currency ID is
    // selected; if no rate has it, the combo has no selection and apply stores currency 0.
    int selected = -1;
    for (size_t i = 0; i < rates_.size(); ++i) {
        const QString name = qs(lookups_.GetCurrencyName(rates_[i].CurrencyID));
        currencyCombo_->addItem(name);
        rateList_->addTopLevelItem(new QTreeWidgetItem({name, RateText(rates_[i].Rate)}));
        if (rates_[i].CurrencyID == currency && selected < 0)
            selected = static_cast<int>(i);
    }
    currencyCombo_->setCurrentIndex(selected);
}

void TSelectionPropDlg::CurrencyButClick() {
    // A pending rate edit is discarded rather than stored, because the list it belongs to is about
    // to be replaced.
    closeRateEdit(false);
    TkvfCurrencyList list;
    lookups_.LoadCurrencyRates(&list);
    rates_.clear();
    for (const auto& item : list)
        rates_.push_back(*item);
    // After the reload the selection's own currency is chosen, not whatever the combo showed, and
    // the new rates replace every edit in rates_.
    showRates(selection_ != nullptr ? selection_->CurrencyID : 0);
}

void TSelectionPropDlg::editRate(QTreeWidgetItem* item) {
    if (item == nullptr)
        return;
    // The row is kept so closeRateEdit updates the right rate even if the current item changes
    // meanwhile. The editor starts at the left edge of the "Курс" column, reaches the viewport's
    // right edge and has the height of the row.
    editedRow_ = rateList_->indexOfTopLevelItem(item);
    const QRect row = rateList_->visualItemRect(item);
    const int x = rateList_->header()->sectionPosition(1);
    rateEdit_->setGeometry(x, row.top(), rateList_->viewport()->width() - x, row.height());
    rateEdit_->setText(item->text(1));
    rateEdit_->show();
    rateEdit_->setFocus();
    rateEdit_->selectAll();
}

void TSelectionPropDlg::closeRateEdit(bool store) {
    // closingRateEdit_ guards against re-entry: hiding the editor can make it lose focus, and its
    // FocusOut handler calls closeRateEdit again.
    if (!rateEdit_->isVisible() || closingRateEdit_)
        return;
    closingRateEdit_ = true;
    if (store && editedRow_ >= 0 && editedRow_ < static_cast<int>(rates_.size())) {
        // Text that does not parse, such as an empty field, keeps the old rate. The cell is
        // redrawn from the stored float, so it shows exactly what will be saved.
        if (const std::optional<double> rate = ParseDecimal(Trim(rateEdit_->text().toStdString()))) {
            rates_[static_cast<size_t>(editedRow_)].Rate = static_cast<float>(*rate);
            rateList_->topLevelItem(editedRow_)
                ->setText(1, RateText(rates_[static_cast<size_t>(editedRow_)].Rate));
        }
    }
    rateEdit_->hide();
    editedRow_ = -1;
    closingRateEdit_ = false;
}

bool TSelectionPropDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rateList_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the list opens the editor on the current row. The key is consumed so it is not
        // passed on to the list or the dialog, where OK is the default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            editRate(rateList_->currentItem());
            return true;
        }
    }
    if (watched == rateEdit_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter or Return stores the typed rate and Escape discards it; either way focus
            // returns to the list.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
                closeRateEdit(key->key() != Qt::Key_Escape);
                rateList_->setFocus();
                return true;
            }
        }
        // Losing focus, e.g. by a click elsewhere, stores the edit; the event is still passed on.
        if (event->type() == QEvent::FocusOut)
            closeRateEdit(true);
    }
    return QDialog::eventFilter(watched, event);
}

void TSelectionPropDlg::accept() {
    // A rate still open in the editor is stored before the checks, so apply sees it.
    closeRateEdit(true);
    // A failed check returns without closing, and every edit stays in the dialog.
    if (!AnsiTextsAccepted(*this, prompter_))
        return;
    if (Trim(selectionNoEdit_->text().toStdString()).empty()) {
        prompter_.Warning("Не указан номер выборки!");
        return;
    }
    if (selection_ != nullptr)
        apply(*selection_);
    QDialog::accept();
}

void TSelectionPropDlg::apply(TkvfOrderSelection& selection) {
    const QDate date = regDateEdit_->date();
    selection.SelNo = Trim(selectionNoEdit_->text().toStdString());
    selection.SelName = Trim(nameEdit_->text().toStdString());
    selection.SelDate = EncodeDate(date.year(), date.month(), date.day());
    selection.Note = SplitLines(memo_->toPlainText().toStdString());
    // No selection (-1) in a combo becomes 0, and with no currency chosen the currency is 0.
    const int priceGroup = std::max(0, priceGrpNoCombo_->currentIndex());
    const float ndsTax = static_cast<float>(ndsTaxEdit_->value());
    const auto roundMode = static_cast<std::uint8_t>(std::max(0, roundModeCombo_->currentIndex()));
    const int index = currencyCombo_->currentIndex();
    const int currency = index >= 0 && index < static_cast<int>(rates_.size())
                             ? rates_[static_cast<size_t>(index)].CurrencyID
                             : 0;
    // Compared before the fields are overwritten. The rates themselves are not compared, so
    // changing only a rate leaves pricingChanged_ false. The VAT rate is compared after narrowing
    // the spin box value to float, like the stored field.
    pricingChanged_ = priceGroup != selection.PriceGroupNo || ndsTax != selection.NDSTax ||
                      roundMode != selection.RoundMode || currency != selection.CurrencyID;
    selection.PriceGroupNo = priceGroup;
    selection.NDSTax = ndsTax;
    selection.RoundMode = roundMode;
    // The selection's currencies are replaced as a whole by new copies of rates_.
    selection.ClearCurrencies();
    for (const TkvfCurrencyItem& rate : rates_)
        selection.Currencies.push_back(std::make_unique<TkvfCurrencyItem>(rate));
    selection.CurrencyID = currency;
}

} // namespace kvf
