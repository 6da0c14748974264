/*
 * A dialog for choosing the fittings of one window or door position. It fills its lookup combos
 * from catalog tables, filtered by the chosen system's group and family, the door flag and the
 * order's material. It keeps one choice per sash in two slots, and StoreCurrent copies the
 * controls into the current slot before every sash switch, preview or apply. A private copy of the
 * position is recomputed from both slots and drawn as a sketch. ApplyFurn writes to the real
 * position through a FittingsEngine, and ExecuteSetFurnDlg commits that position only when the
 * dialog is accepted.
 */
#include "ui/dialogs/set_furn_dlg.h"

#include "base/error.h"
#include "base/prompter.h"
#include "catalog/catalog_lookups.h"
#include "catalog/complect_offers.h"
#include "catalog/furn_filters.h"
#include "catalog/tdm.h"
#include "config/setup.h"
#include "drawing/sketch.h"
#include "engine/composition_trace.h"
#include "engine/fittings_engine.h"
#include "engine/order_recalc.h"
#include "engine/trace_sentences.h"
#include "model/construction.h"
#include "model/construction_backup.h"
#include "model/order.h"
#include "qt/qt_canvas.h"
#include "qt/qt_text.h"
#include "ui/dialogs/position_edit.h"
#include "ui/widgets/lookup_combo.h"
#include "ui/widgets/trace_view.h"
#include "ui/windows/app_context.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace kvf {

namespace {

// Every caption is UTF-8 source text, so it must be decoded this way to show correctly.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Combo values are string keys. An empty or non-numeric value makes std::stoi throw, so it gives
// 0. A value like "12abc" gives 12, because stoi parses the leading digits.
int toInt(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// The sketch of the dialog's private copy of the position.
class TPreviewBox : public QWidget {
public:
    // Keeps only a reference, so the construction must outlive the box. The dialog's State owns
    // it, which ensures this.
    TPreviewBox(const TkvfConstruction& preview, QWidget* parent) : QWidget(parent), preview_(preview) {
        setMinimumSize(260, 260);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        try {
            QtCanvas canvas(painter);
            // Draws inside a 4-pixel margin: a 300x300 box gets the rectangle from 4,4 to 296,296.
            Draw(canvas, preview_, 4, 4, width() - 4, height() - 4, 1, 0);
        } catch (const std::exception&) {
            // A sketch that cannot be drawn stays empty; the choice itself is unaffected.
        }
    }

private:
    const TkvfConstruction& preview_;
};

} // namespace

// Groups the objects the dialog keeps references to (lookups_, preview_, slots_). They are built
// in the constructor's initializer before those references bind to them.
struct TSetFurnDlg::State {
    CatalogLookups Lookups;
    std::unique_ptr<TkvfConstruction> Preview;
    // Index 0 holds the left or only sash and index 1 the right sash. Slot(k) and currentSash_
    // count from 1.
    std::array<TkvfFurnChoice, 2> Slots;
    // The trace of the last computation for the "Разбор" page; Recording
    // points at it while that computation runs.
    CompositionTrace Trace;
    CompositionTrace* Recording = nullptr;
};

// Refuses to run without an open catalog. The backup is committed only on Accepted. On Cancel it
// goes out of scope uncommitted, even if the "Спецификация" or "Разбор" page already wrote to the
// position.
bool ExecuteSetFurnDlg(TAppContext& ctx, TkvfConstruction& position, QWidget* parent) {
    if (ctx.Dm == nullptr) {
        ctx.prompter.Error("Каталог фурнитуры не открыт!");
        return false;
    }
    // The "Спецификация" page stores the choice before OK; Cancel puts the position back.
    TkvfConstructionBackup before(position);
    TSetFurnDlg dialog(ctx, position, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    before.Commit();
    return true;
}

// When the position has an order, the lookups price with that order's currencies and currency ID.
// Otherwise they use default pricing. The preview is built for the same order and then copies the
// position.
TSetFurnDlg::TSetFurnDlg(TAppContext& ctx, TkvfConstruction& position, QWidget* parent)
    : QDialog(parent), ctx_(ctx), position_(position),
      state_(new State{CatalogLookups(*ctx.Dm, position.Order ? CatalogPricing{&position.Order->Currencies,
                                                                               position.Order->CurrencyID}
                                                              : CatalogPricing{}),
                       std::make_unique<TkvfConstruction>(position.Order),
                       {},
                       {}}),
      lookups_(state_->Lookups), preview_(*state_->Preview), slots_(state_->Slots) {
    setWindowTitle(u("Фурнитура"));
    preview_.CopyFrom(position_);
    // A position without an order gets material 0.
    material_ = position_.Order ? position_.Order->Material : 0;
    door_ = position_.IsDoor();

    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName("Pages");
    auto* page1 = new QWidget(Pages);
    auto* page2 = new QWidget(Pages);
    auto* page3 = new QWidget(Pages);
    auto* tracePage = new QWidget(Pages);
    tracePage->setObjectName("TS_4");
    TraceTitleLab = new QLabel(tracePage);
    TraceTitleLab->setObjectName("TraceTitleLab");
    QFont titleFont = TraceTitleLab->font();
    titleFont.setBold(true);
    TraceTitleLab->setFont(titleFont);
    TraceView = new TTraceView(tracePage);
    auto* traceLayout = new QVBoxLayout(tracePage);
    traceLayout->addWidget(TraceTitleLab);
    traceLayout->addWidget(TraceView, 1);
    page1->setObjectName("TS_1");
    page2->setObjectName("TS_2");
    page3->setObjectName("TS_3");
    buildPage1(page1);
    buildPage2(page2);
    buildPage3(page3);
    Pages->addTab(page1, u("Основной комплект"));
    Pages->addTab(page2, u("Доп. комплектация"));
    Pages->addTab(page3, u("Спецификация"));
    Pages->addTab(tracePage, u("Разбор"));
    layout->addWidget(Pages);

    auto* bottom = new QHBoxLayout;
    DopCompExistsLab = new QLabel(u(">> Смотри также дополнительную комплектацию <<"), this);
    DopCompExistsLab->setObjectName("DopCompExistsLab");
    OkBut = new QPushButton(u("OK"), this);
    OkBut->setObjectName("OkBut");
    OkBut->setDefault(true);
    CancelBut = new QPushButton(u("Отмена"), this);
    CancelBut->setObjectName("CancelBut");
    bottom->addWidget(DopCompExistsLab);
    bottom->addStretch();
    bottom->addWidget(OkBut);
    bottom->addWidget(CancelBut);
    layout->addLayout(bottom);
    connect(OkBut, &QPushButton::clicked, this, &TSetFurnDlg::okClicked);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the tabs are added, so adding the first tab does not reach pageChanged.
    connect(Pages, &QTabWidget::currentChanged, this, &TSetFurnDlg::pageChanged);

    // The lookups must be set up before open(), because open() reads HandleCombo->ListRows()
    // through startHandle. showTrace comes after open(), which sets currentSash_.
    setUpLookups();
    open();
    showTrace();
    resize(980, 680);
}

TSetFurnDlg::~TSetFurnDlg() = default;

// The slot number counts from 1, so Slot(1) is slots_[0]. Only 1 and 2 are valid.
const TkvfFurnChoice& TSetFurnDlg::Slot(int k) const {
    return slots_[k - 1];
}

const TkvfConstruction& TSetFurnDlg::Preview() const {
    return preview_;
}

CatalogLookups& TSetFurnDlg::Lookups() const {
    return lookups_;
}

// Sash 1 is the left sash and any other value the right one. This reads the real position, not the
// preview.
TkvfFlugel& TSetFurnDlg::CurrentFlugel() const {
    return currentSash_ == 1 ? position_.LeftFlugel : position_.RightFlugel;
}

// This order fixes the component indices used by DI and propertyKeys: 0 is the complect, 1 the
// handle and 3 the lock. componentChosen and componentCleared depend on these numbers.
std::array<TLookupCombo*, 7> TSetFurnDlg::components() const {
    return {ComplectCombo, HandleCombo, HingeCombo, LockCombo, CylinderCombo, DriveCombo, LatchCombo};
}

void TSetFurnDlg::buildPage1(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto* common = new QFormLayout;
    // A lookup combo on a row of its own, named as its member; the rows whose
    // label the dialog hides keep it in `Label`.
    struct ComboRow {
        // A pointer to a member lets one lambda create the combo and store it in the member the
        // row names.
        TLookupCombo* TSetFurnDlg::*Combo;
        const char* Name;
        const char* Caption;
        // When set, the caption becomes a stored QLabel, so open() can enable or disable it
        // together with its combo.
        QLabel* TSetFurnDlg::*Label = nullptr;
    };
    const auto addComboRows = [&](std::initializer_list<ComboRow> rows) {
        for (const ComboRow& row : rows) {
            auto* combo = new TLookupCombo(this);
            combo->setObjectName(row.Name);
            this->*row.Combo = combo;
            if (row.Label) {
                this->*row.Label = new QLabel(u(row.Caption), page);
                common->addRow(this->*row.Label, combo);
            } else {
                common->addRow(u(row.Caption), combo);
            }
        }
    };

    PosNoEdit = new QLineEdit(page);
    PosNoEdit->setObjectName("PosNoEdit");
    NumEdit = new QSpinBox(page);
    NumEdit->setObjectName("NumEdit");
    NumEdit->setRange(0, 99999);
    auto* posRow = new QHBoxLayout;
    posRow->addWidget(PosNoEdit);
    posRow->addWidget(new QLabel(u("Кол-во:"), page));
    posRow->addWidget(NumEdit);
    common->addRow(u("Позиция:"), posRow);
    addComboRows(
        {{&TSetFurnDlg::FurnSysCombo, "FurnSysCombo", "Система фурнитуры:"},
         {&TSetFurnDlg::ProfSysCombo, "ProfSysCombo", "Система ответных планок:"},
         {&TSetFurnDlg::ColorCombo, "ColorCombo", "Цвет фурнитуры:"},
         {&TSetFurnDlg::FalzCombo, "FalzCombo", "Фальц:"},
         {&TSetFurnDlg::StulpTypeCombo, "StulpTypeCombo", "Тип штульпа:", &TSetFurnDlg::StulpTypeLab},
         {&TSetFurnDlg::DornCombo, "DornCombo", "Дорн:"},
         {&TSetFurnDlg::OpenTypeCombo, "OpenTypeCombo", "Тип створки:"}});
    WidthEdit = new QDoubleSpinBox(page);
    WidthEdit->setObjectName("WidthEdit");
    ThicknessEdit = new QDoubleSpinBox(page);
    ThicknessEdit->setObjectName("ThicknessEdit");
    for (QDoubleSpinBox* edit : {WidthEdit, ThicknessEdit}) {
        edit->setDecimals(1);
        edit->setRange(0, 9999);
    }
    auto* profile = new QHBoxLayout;
    profile->addWidget(WidthEdit);
    profile->addWidget(new QLabel(u("x"), page));
    profile->addWidget(ThicknessEdit);
    common->addRow(u("Профиль (ширина x толщина):"), profile);

    auto* sash = new QHBoxLayout;
    StulpFlugelLab = new QLabel(u("ПОКАЗАТЬ:"), page);
    LeftFlugelRadio = new QRadioButton(u("Левая створка"), page);
    LeftFlugelRadio->setObjectName("LeftFlugelRadio");
    RightFlugelRadio = new QRadioButton(u("Правая створка"), page);
    RightFlugelRadio->setObjectName("RightFlugelRadio");
    // These radios are not exclusive. Clicking the already checked one unchecks it, and switchSash
    // checks it again. switchSash also sets the state of both radios itself.
    for (QRadioButton* radio : {LeftFlugelRadio, RightFlugelRadio})
        radio->setAutoExclusive(false);
    sash->addWidget(StulpFlugelLab);
    sash->addWidget(LeftFlugelRadio);
    sash->addWidget(RightFlugelRadio);
    sash->addStretch();
    FalzSizeLab = new QLabel(page);
    FalzSizeLab->setObjectName("FalzSizeLab");
    sash->addWidget(FalzSizeLab);
    common->addRow(sash);

    // The same order as components(), which the index-based handlers rely on.
    addComboRows({{&TSetFurnDlg::ComplectCombo, "ComplectCombo", "Комплект:"},
                  {&TSetFurnDlg::HandleCombo, "HandleCombo", "Ручка:"},
                  {&TSetFurnDlg::HingeCombo, "HingeCombo", "Петли:"},
                  {&TSetFurnDlg::LockCombo, "LockCombo", "Замок:"},
                  {&TSetFurnDlg::CylinderCombo, "CylinderCombo", "Цилиндр:"},
                  {&TSetFurnDlg::DriveCombo, "DriveCombo", "Доводчик:"},
                  {&TSetFurnDlg::LatchCombo, "LatchCombo", "Шпингалеты:", &TSetFurnDlg::LatchLab}});
    UserDefineHeightCheck = new QCheckBox(u("Определить свою высоту ручки"), page);
    UserDefineHeightCheck->setObjectName("UserDefineHeightCheck");
    UserDefineHeightEdit = new QSpinBox(page);
    UserDefineHeightEdit->setObjectName("UserDefineHeightEdit");
    UserDefineHeightEdit->setRange(0, 99999);
    UserDefineHeightEdit->setAutoFillBackground(true);
    common->addRow(UserDefineHeightCheck, UserDefineHeightEdit);
    grid->addLayout(common, 0, 0);

    auto* right = new QVBoxLayout;
    // The sketch reads preview_ directly. recomputePreview calls update() after changing it.
    PaintBox = new TPreviewBox(preview_, page);
    PaintBox->setObjectName("PaintBox");
    right->addWidget(PaintBox, 1);
    DI = new TPropertyGrid(*ctx_.Dm, ctx_.prompter, page);
    DI->setObjectName("DI");
    right->addWidget(DI, 1);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(1, 1);
}

void TSetFurnDlg::setUpLookups() {
    TDM& dm = *ctx_.Dm;
    // ListRows gives the rows offered when the combo drops down, and TextOf gives the shown text
    // for a stored key. Both run at call time, so they always see the current filters.
    FurnSysCombo->ListRows = [&dm] { return LookupRows(dm.T_SysList, SysListFilter(), "ID", "Name"); };
    FurnSysCombo->TextOf = [&dm](const std::string& key) {
        return LookupText(dm.T_SysList, "ID", key, "Name");
    };
    // The profile systems and colours are filtered by the fittings system chosen when the list
    // opens.
    ProfSysCombo->ListRows = [this, &dm] {
        return LookupRows(dm.T_SysProf, SysProfFilter(FurnSysCombo->Value()), "SchlSysID", "Name");
    };
    ProfSysCombo->TextOf = [&dm](const std::string& key) {
        return LookupText(dm.T_SysProf, "SchlSysID", key, "Name");
    };
    ColorCombo->ListRows = [this, &dm] {
        return LookupRows(dm.T_SysColor, SysColorFilter(FurnSysCombo->Value()), "ID", "ColorName");
    };
    ColorCombo->TextOf = [&dm](const std::string& key) {
        return LookupText(dm.T_SysColor, "ID", key, "ColorName");
    };
    // These four lists are unfiltered: key "ID", text "Name".
    const std::pair<TLookupCombo*, Table*> params[] = {{FalzCombo, &dm.T_FalzList},
                                                       {StulpTypeCombo, &dm.T_StulpList},
                                                       {DornCombo, &dm.T_DornList},
                                                       {OpenTypeCombo, &dm.T_OpenList}};
    for (auto [combo, table] : params) {
        combo->ListRows = [table] { return LookupRows(*table, {}, "ID", "Name"); };
        combo->TextOf = [table](const std::string& key) { return LookupText(*table, "ID", key, "Name"); };
    }

    // Builds a ListRows over T_FrnComp whose filter comes from an offer computed anew each time
    // the list opens. It reads the current group, family and material.
    auto frnComp = [&dm](std::function<TComplectOffer()> offer) {
        return [&dm, offer] { return LookupRows(dm.T_FrnComp, offer().FilterText(), "ID", "Name"); };
    };
    // The filter comes from the system, the door flag, the subgroups for the construction type and
    // current sash, and the material. If the filtered lookup throws, the unfiltered list is used
    // instead. Either way, rows whose complect does not fit the current sash are removed.
    ComplectCombo->ListRows = [this, &dm] {
        BusyCursor busy(ctx_.prompter);
        const std::string filter =
            ComplectOffer(systemGroup_, systemFamily_, door_,
                          ComplectSubGroups(position_.ConstrType, currentSash_), material_)
                .FilterText();
        const TkvfFlugel& sash = CurrentFlugel();
        std::vector<TLookupRow> rows;
        try {
            rows = LookupRows(dm.T_FrnComp, filter, "ID", "Name");
        } catch (const std::exception&) {
            rows = LookupRows(dm.T_FrnComp, {}, "ID", "Name");
        }
        std::erase_if(rows, [&](const TLookupRow& row) { return !lookups_.ComplectFitsSash(sash, row.Key); });
        return rows;
    };
    HandleCombo->ListRows =
        frnComp([this] { return HandleOffer(systemGroup_, systemFamily_, door_, material_); });
    HingeCombo->ListRows =
        frnComp([this] { return HingeOffer(systemGroup_, systemFamily_, door_, material_); });
    // The lock offer depends on the complect group of the chosen handle. This is why choosing or
    // clearing a handle clears the lock.
    LockCombo->ListRows = frnComp([this] {
        return LockOffer(systemGroup_, systemFamily_, door_, lookups_.GetComplectGroup(HandleCombo->Value()),
                         material_);
    });
    CylinderCombo->ListRows =
        frnComp([this] { return CylinderOffer(systemGroup_, systemFamily_, material_); });
    DriveCombo->ListRows = frnComp([this] { return DriveOffer(systemGroup_, systemFamily_, material_); });
    LatchCombo->ListRows = frnComp([this] { return LatchOffer(systemGroup_, systemFamily_); });

    const auto parts = components();
    for (int i = 0; i < 7; ++i) {
        TLookupCombo* combo = parts[i];
        // All seven components share this text lookup. Its return value is ignored, so an unknown
        // key shows whatever the call left in the empty string.
        combo->TextOf = [this](const std::string& key) {
            std::string name;
            lookups_.TryGetComplectName(key, name);
            return name;
        };
        // Closing the complect list rebuilds the whole property grid, changed or not. The other
        // components rebuild only their own properties, and only on a change. Both recompute the
        // preview.
        if (i == 0) {
            connect(combo, &TLookupCombo::CloseUp, this, [this] { complectClosedUp(); });
        } else {
            connect(combo, &TLookupCombo::CloseUp, this, [this, i](bool changed) {
                if (changed)
                    componentChosen(i);
                recomputePreview();
            });
        }
        connect(combo, &TLookupCombo::Cleared, this, [this, i] {
            componentCleared(i);
            recomputePreview();
        });
    }

    // Only an actual change of system resets the group, family and profile system.
    connect(FurnSysCombo, &TLookupCombo::CloseUp, this, [this](bool changed) {
        if (changed)
            systemChanged();
    });
    connect(LeftFlugelRadio, &QRadioButton::clicked, this, [this] { switchSash(1); });
    connect(RightFlugelRadio, &QRadioButton::clicked, this, [this] { switchSash(2); });
    connect(UserDefineHeightCheck, &QCheckBox::toggled, this, [this] { updateUserHeight(); });
    connect(UserDefineHeightEdit, &QSpinBox::editingFinished, this, [this] { recomputePreview(); });
}

// Each of the seven keys is the PropKey of the T_FrnComp row that Locate positions on. An empty or
// unknown component keeps 0 from the value-initialized array.
TPropertyGrid::Keys TSetFurnDlg::propertyKeys() const {
    TPropertyGrid::Keys keys{};
    const auto parts = components();
    TDM& dm = *ctx_.Dm;
    for (int i = 0; i < 7; ++i) {
        const std::string& id = parts[i]->Value();
        if (!id.empty() && dm.T_FrnComp.Locate("ID", {Value(id)}))
            keys[i] = static_cast<int>(dm.T_FrnComp.AsInteger("PropKey"));
    }
    return keys;
}

// On an error the group stays 0 and the message is shown. The family is the group rounded down to
// hundreds: 1234 gives 1200. The profile-system list depends on the system, so it is cleared.
void TSetFurnDlg::systemChanged() {
    systemGroup_ = 0;
    try {
        systemGroup_ = lookups_.GetSystemGroup(FurnSysCombo->Value(), false);
    } catch (const KvfError& e) {
        ctx_.prompter.Error(e.what());
    }
    systemFamily_ = systemGroup_ / 100 * 100;
    ProfSysCombo->Clear();
}

// For the handle (index 1), the lock is cleared before the grid is rebuilt, since the lock offer
// depends on the handle. The lock's properties (index 3) are then removed.
void TSetFurnDlg::componentChosen(int index) {
    if (index == 1)
        LockCombo->Clear();
    DI->BuildComponent(propertyKeys(), index);
    if (index == 1)
        DI->RemoveComponent(3);
}

void TSetFurnDlg::componentCleared(int index) {
    DI->RemoveComponent(index);
    if (index == 1) {
        LockCombo->Clear();
        DI->RemoveComponent(3);
    }
}

void TSetFurnDlg::complectClosedUp() {
    DI->Build(propertyKeys());
    recomputePreview();
}

// Sets only the seven component combos. Callers restore height, dorn and properties themselves.
void TSetFurnDlg::loadSlotIntoControls(const TkvfFurnChoice& slot) {
    ComplectCombo->SetValue(slot.Complect);
    HandleCombo->SetValue(slot.HandlePart);
    HingeCombo->SetValue(slot.Hinge);
    LockCombo->SetValue(slot.Lock);
    CylinderCombo->SetValue(slot.Cylinder);
    DriveCombo->SetValue(slot.Drive);
    LatchCombo->SetValue(slot.Latch);
}

// Writes every per-sash control into the current slot, including the dorn (0 if empty) and the
// property grid. Callers must call this before changing currentSash_, or the controls land in the
// wrong slot.
const TkvfFurnChoice& TSetFurnDlg::StoreCurrent() {
    TkvfFurnChoice& slot = slots_[currentSash_ - 1];
    slot.Complect = ComplectCombo->Value();
    slot.HandlePart = HandleCombo->Value();
    slot.Hinge = HingeCombo->Value();
    slot.Lock = LockCombo->Value();
    slot.Cylinder = CylinderCombo->Value();
    slot.Drive = DriveCombo->Value();
    slot.Latch = LatchCombo->Value();
    slot.UserHandleHeightSet = UserDefineHeightCheck->isChecked();
    slot.UserHandleHeight = UserDefineHeightEdit->value();
    slot.Dorn = toInt(DornCombo->Value());
    slot.Properties = DI->ReadBack();
    return slot;
}

// The handle a new position starts with: the order's when it is made for the
// position's kind of sash (a door takes a door handle), else the first one
// the handle list offers.
std::string TSetFurnDlg::startHandle() {
    const std::string handle = position_.Order ? position_.Order->Handle : std::string();
    // An empty handle is returned unchanged. HandleCombo's list uses the current group and family,
    // so systemChanged must run first.
    if (handle.empty() || GroupFitsSash(lookups_.GetComplectGroup(handle), door_))
        return handle;
    const std::vector<TLookupRow> offered = HandleCombo->ListRows();
    return offered.empty() ? handle : offered.front().Key;
}

// A pair construction enables the sash, stulp and latch controls, and its main sash is labelled
// and selected. A sash that already has a kit with a system is restored from the position and its
// slot. Otherwise the controls start from the order's and the setup's defaults.
void TSetFurnDlg::open() {
    PosNoEdit->setText(qs(position_.No));
    NumEdit->setValue(position_.Number);

    const bool pair = position_.ConstrType != TConstrType::Single;
    if (position_.ConstrType == TConstrType::PairLeftMain) {
        LeftFlugelRadio->setChecked(true);
        LeftFlugelRadio->setText(LeftFlugelRadio->text() + u(" (Главная)"));
        currentSash_ = 1;
    } else if (position_.ConstrType == TConstrType::PairRightMain) {
        RightFlugelRadio->setChecked(true);
        RightFlugelRadio->setText(RightFlugelRadio->text() + u(" (Главная)"));
        currentSash_ = 2;
    } else {
        currentSash_ = 1;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{LeftFlugelRadio, RightFlugelRadio, StulpFlugelLab,
                                                      StulpTypeLab, StulpTypeCombo, LatchLab, LatchCombo})
        w->setEnabled(pair);

    // Both slots are loaded before either branch reads them.
    slots_[0] = StoredChoice(position_.LeftFlugel);
    slots_[1] = StoredChoice(position_.RightFlugel);

    const TkvfFurnComp* comp = CurrentFlugel().FurnComp.get();
    if (comp != nullptr && !comp->FurnSys.empty()) {
        FurnSysCombo->SetValue(comp->FurnSys);
        try {
            systemGroup_ = lookups_.GetSystemGroup(comp->FurnSys, false);
        } catch (const KvfError& e) {
            ctx_.prompter.Error(e.what());
        }
        systemFamily_ = systemGroup_ / 100 * 100;
        ProfSysCombo->SetValue(comp->ProfSys);
        ColorCombo->SetValue(comp->Color);
        FalzCombo->SetValue(std::to_string(position_.Falz));
        StulpTypeCombo->SetValue(std::to_string(position_.StulpType));
        OpenTypeCombo->SetValue(std::to_string(position_.OpenType));
        WidthEdit->setValue(position_.ProfWidth);
        ThicknessEdit->setValue(position_.Thickness);
        DornCombo->SetValue(std::to_string(CurrentFlugel().Dorn));
        loadSlotIntoControls(slots_[currentSash_ - 1]);
        DI->Build(propertyKeys());
        // Apply must follow Build, so the stored properties land on the rows of the current keys.
        DI->Apply(slots_[currentSash_ - 1].Properties);
    } else {
        FurnSysCombo->SetValue(position_.FurnSys);
        // systemChanged clears the profile system, so that value is set again right after.
        if (!position_.FurnSys.empty())
            systemChanged();
        ProfSysCombo->SetValue(position_.ProfSys);
        ColorCombo->SetValue(position_.Color);
        const TkvfOrder* order = position_.Order;
        // This comes after systemChanged, so the fallback handle list is already filtered by the
        // new group.
        HandleCombo->SetValue(startHandle());
        FalzCombo->SetValue(std::to_string(order ? order->Falz : 0));
        StulpTypeCombo->SetValue(std::to_string(order ? order->StulpType : 0));
        OpenTypeCombo->SetValue(std::to_string(order ? order->OpenType : 0));
        DornCombo->SetValue(std::to_string(CurrentFlugel().Dorn));
        WidthEdit->setValue(ctx_.Setup.DefProfWidth);
        ThicknessEdit->setValue(ctx_.Setup.DefProfThickness);
        DI->Build(propertyKeys());
    }
    showSashInfo();

    // The custom handle height is available only when the setup allows it.
    UserDefineHeightCheck->setEnabled(ctx_.Setup.UserDefineHeight);
    // A height the user defined before is shown again, so OK does not drop it unseen.
    const TkvfFurnChoice& shown = slots_[currentSash_ - 1];
    if (shown.UserHandleHeightSet && UserDefineHeightCheck->isEnabled()) {
        showUserHeight(true, shown.UserHandleHeight);
        recomputePreview();
    } else {
        updateUserHeight();
    }
    Pages->setCurrentIndex(0);
}

// Shows the current sash size, for example "800 x 1400", and then refills the complect list.
void TSetFurnDlg::showSashInfo() {
    std::int32_t width = 0, height = 0;
    CurrentFlugel().GetSize(width, height);
    char text[64];
    std::snprintf(text, sizeof text, "%d x %d", width, height);
    FalzSizeLab->setText(text);
    fillComplectList();
}

void TSetFurnDlg::switchSash(int sash) {
    QRadioButton* clicked = sash == 1 ? LeftFlugelRadio : RightFlugelRadio;
    QRadioButton* other = sash == 1 ? RightFlugelRadio : LeftFlugelRadio;
    // A click on the current sash only checks its radio again, since the click had just unchecked
    // it.
    if (sash == currentSash_) {
        clicked->setChecked(true);
        return;
    }
    // The controls are stored first, while currentSash_ still names the sash they belong to.
    StoreCurrent();
    currentSash_ = sash;
    const TkvfFurnChoice& slot = slots_[sash - 1];
    loadSlotIntoControls(slot);
    showUserHeight(slot.UserHandleHeightSet, slot.UserHandleHeight);
    DornCombo->SetValue(std::to_string(slot.Dorn));
    DI->Build(propertyKeys());
    DI->Apply(slot.Properties);
    other->setChecked(false);
    clicked->setChecked(true);
    showSashInfo();
    recomputePreview();
    showTrace();
    emit CurrentSashChanged(sash);
}

// The blocker keeps setChecked from emitting toggled, which would run updateUserHeight and
// recompute. The box is checked only when enabled. When off, the edit is disabled, shows 0 and
// takes the Button colour as its background.
void TSetFurnDlg::showUserHeight(bool on, int value) {
    {
        const QSignalBlocker block(UserDefineHeightCheck);
        UserDefineHeightCheck->setChecked(on && UserDefineHeightCheck->isEnabled());
    }
    on = UserDefineHeightCheck->isChecked();
    UserDefineHeightEdit->setEnabled(on);
    QPalette p = UserDefineHeightEdit->palette();
    p.setColor(QPalette::Base, palette().color(on ? QPalette::Base : QPalette::Button));
    UserDefineHeightEdit->setPalette(p);
    UserDefineHeightEdit->setValue(on ? value : 0);
}

// Proposes half the sash height, for example 700 for a 1400-high sash. Any typed value is replaced
// whenever the box is toggled.
void TSetFurnDlg::updateUserHeight() {
    std::int32_t width = 0, height = 0;
    CurrentFlugel().GetSize(width, height);
    showUserHeight(UserDefineHeightCheck->isChecked(), height / 2);
    recomputePreview();
}

// Stores the controls, then rebuilds the preview from both slots inside EditPosition. The busy
// cursor ends before the repaint, and listeners are then told through PreviewChanged.
void TSetFurnDlg::recomputePreview() {
    {
        BusyCursor busy(ctx_.prompter);
        StoreCurrent();
        EditPosition(preview_, ctx_.prompter,
                     [&] { preview_.SetFurnPreview(lookups_, slots_[0], slots_[1]); });
    }
    PaintBox->update();
    emit PreviewChanged();
}

// A single sash needs slot 0's complect, and a pair needs both complects. The engine records a
// trace only while explain() has set Recording. The result is that of EditPosition.
bool TSetFurnDlg::ApplyFurn() {
    StoreCurrent();
    if (position_.ConstrType == TConstrType::Single) {
        if (slots_[0].Complect.empty()) {
            ctx_.prompter.Error("Не указан комплект фурнитуры!");
            return false;
        }
    } else {
        if (slots_[0].Complect.empty()) {
            ctx_.prompter.Error("Не указан левый комплект фурнитуры!");
            return false;
        }
        if (slots_[1].Complect.empty()) {
            ctx_.prompter.Error("Не указан правый комплект фурнитуры!");
            return false;
        }
    }
    BusyCursor busy(ctx_.prompter);
    return EditPosition(position_, ctx_.prompter, [&] {
        position_.No = PosNoEdit->text().toStdString();
        position_.Number = NumEdit->value();
        FittingsEngine engine(
            EngineContext{*ctx_.Dm, lookups_, ctx_.prompter, ctx_.Setup.Debug, state_->Recording});
        position_.SetFurn(lookups_, engine, FurnSysCombo->Value(), ProfSysCombo->Value(), ColorCombo->Value(),
                          toInt(FalzCombo->Value()), toInt(StulpTypeCombo->Value()),
                          toInt(OpenTypeCombo->Value()), static_cast<float>(WidthEdit->value()),
                          static_cast<float>(ThicknessEdit->value()), slots_[0], slots_[1]);
    });
}

// Computes the fittings with recording on, to fill the "Разбор" page. With "Не пересчитывать
// комплект" checked, the position is put back so hand-edited articles survive. Otherwise the
// result is kept. A failed ApplyFurn still shows whatever was recorded.
void TSetFurnDlg::explain() {
    TkvfConstructionBackup kept(position_);
    state_->Trace.Sashes.clear();
    state_->Recording = &state_->Trace;
    ApplyFurn();
    state_->Recording = nullptr;
    if (NoRecalcCheck->isChecked())
        kept.Restore();
    else
        kept.Commit();
    showTrace();
}

// The title depends on the current sash and on whether the construction is a pair. The trace shown
// is the one recorded for the current sash.
void TSetFurnDlg::showTrace() {
    TraceTitleLab->setText(
        qs(TraceSentences::SashTitle(currentSash_, position_.ConstrType != TConstrType::Single)));
    TraceSentences sentences(lookups_, TraceChooser::Person);
    TraceView->SetTrace(state_->Trace.Find(currentSash_), sentences);
}

void TSetFurnDlg::pageChanged(int index) {
    if (index == 3)
        explain();
    // A failing apply sends the user back to the first page. That page change calls pageChanged(0)
    // again, which does nothing.
    if (index == 2) {
        ItemListView->hide();
        // With "Не пересчитывать комплект" on, the articles changed by hand are kept.
        if (!NoRecalcCheck->isChecked() && !ApplyFurn()) {
            Pages->setCurrentIndex(0);
            return;
        }
        FillItemList();
        ItemListView->show();
    }
}

void TSetFurnDlg::okClicked() {
    // With recalculation off, only the cost is recalculated, keeping the articles as they are.
    if (NoRecalcCheck->isChecked()) {
        if (EditPosition(position_, ctx_.prompter, [&] { position_.RecalcCost(lookups_); }))
            accept();
        return;
    }
    if (ApplyFurn())
        accept();
}

// Runs for both OK and Cancel. It clears the filters on these three catalog tables and saves the
// profile width and thickness as the setup defaults, even on Cancel.
void TSetFurnDlg::done(int result) {
    TDM& dm = *ctx_.Dm;
    for (Table* table : {&dm.T_SysList, &dm.T_SysProp, &dm.T_FrnComp}) {
        table->SetFiltered(false);
        table->SetFilter("");
    }
    ctx_.Setup.DefProfWidth = WidthEdit->value();
    ctx_.Setup.DefProfThickness = ThicknessEdit->value();
    QDialog::done(result);
}

} // namespace kvf
