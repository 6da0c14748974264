/*
 * Dialog for a new position's number, count, name, product type, shape and sizes, or for changing
 * those of an existing one. A scroll bar picks the shape; its row in Shapes gives the name suffix
 * and which of X, Y and R are enabled. Editing width, X, Y or R recomputes the dependent fields
 * through the geometry helpers, and each text change runs ShapeFaults and CountFault again to show
 * or hide the red notes. On OK a new position gets all its fields and shape written inside
 * EditPosition. Resize mode writes only number, name and count, and ExecuteResizeDlg hands the
 * sizes to its caller through Sizes().
 */
#include "ui/dialogs/simple_pos_prop_dlg.h"

#include "base/number_format.h"
#include "base/prompter.h"
#include "config/setup.h"
#include "geometry/measures.h"
#include "model/construction.h"
#include "model/construction_shape.h"
#include "model/order.h"
#include "model/shape.h"
#include "model/shape_defaults.h"
#include "model/shape_limits.h"
#include "qt/ok_cancel_buttons.h"
#include "ui/dialogs/position_edit.h"
#include "ui/widgets/ansi_text_check.h"
#include "ui/widgets/shape_chooser.h"
#include "ui/widgets/shape_pictures.h"
#include "ui/windows/app_context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace kvf {

namespace {

// One shape: its name suffix and whether the shape uses X, Y and R. Fields a shape does not use
// are disabled, not hidden.
struct ShapeRow {
    const char* NameSuffix;
    bool XUsed;
    bool YUsed;
    bool RUsed;
};

// Looked up by the scroll bar's value, the same index isArch and isPair compare with TShapeCode,
// so the row order must follow those codes. The arch row is the only one using R.
const ShapeRow Shapes[ShapeCount] = {
    {"Комплект стандартный", false, false, false}, {"Комплект штульповый", true, true, false},
    {"Комплект штульповый", true, true, false},    {"Комплект трапеция", true, false, false},
    {"Комплект трапеция", true, false, false},     {"Комплект треугольный", false, false, false},
    {"Комплект треугольный", false, false, false}, {"Комплект арка", true, false, true},
};

// Reads a field as a number, taking a comma as the decimal point. Text that does not parse,
// including an empty field, counts as 0: " 12,5 " gives 12.5 and "abc" gives 0.
double fieldValue(const QLineEdit* edit) {
    QString text = edit->text().trimmed();
    text.replace(',', '.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0;
}

QString oneDecimal(double value) {
    return QString::fromStdString(FormatFixed(value, 1));
}

// Integer fields take at most 5 characters and a validator for 0..99999. Decimal fields take at
// most 8 characters and no validator, so whatever is typed is read by fieldValue's lenient parse.
QLineEdit* sizeEdit(QWidget* parent, const char* name, bool integer) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(integer ? 5 : 8);
    if (integer) {
        edit->setValidator(new QIntValidator(0, 99999, edit));
    }
    return edit;
}

// The red note beside a field, hidden while the field is fine.
QLabel* faultLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(200, 0, 0));
    label->setPalette(palette);
    label->hide();
    return label;
}

// An empty message hides the note, so passing "" clears a fault.
void showFault(QLabel* label, const std::string& message) {
    label->setText(QString::fromStdString(message));
    label->setVisible(!message.empty());
}

} // namespace

// Widgets are built and preset before any signal is connected. The preset's setText and setValue
// calls therefore start neither shapeChanged nor refreshFaults, which is why both are called by
// hand.
TSimplePosPropDlg::TSimplePosPropDlg(TAppContext& ctx, TkvfOrder& order, TkvfConstruction& construction,
                                     QWidget* parent, TPositionDialogMode mode)
    : QDialog(parent), ctx_(ctx), order_(order), construction_(construction), mode_(mode) {
    setObjectName("SimplePosPropDlg");
    setWindowTitle(
        QString::fromUtf8(mode_ == TPositionDialogMode::New ? "Новая позиция" : "Изменить размеры позиции"));

    posNoEdit_ = new QLineEdit(this);
    posNoEdit_->setObjectName("PosNoEdit");
    numEdit_ = sizeEdit(this, "NumEdit", true);
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName("NameEdit");
    objTypeCombo_ = new QComboBox(this);
    objTypeCombo_->setObjectName("ObjTypeCombo");
    objTypeCombo_->addItems({QString::fromUtf8("Окно"), QString::fromUtf8("Дверь с порогом")});
    figScroll_ = new QScrollBar(Qt::Vertical, this);
    figScroll_->setObjectName("FigScroll");
    // One scroll value per row of Shapes; the value is the shape index.
    figScroll_->setRange(0, ShapeCount - 1);
    figScroll_->setPageStep(3);
    figImage_ = new TShapeChooser(figScroll_, this);
    figImage_->setObjectName("FigImage");
    figTitle_ = new QLabel(this);
    figTitle_->setObjectName("FigTitle");
    figTitle_->setWordWrap(true);
    figTitle_->setMaximumWidth(ShapePictureSize + 30);
    widthEdit_ = sizeEdit(this, "WidthEdit", true);
    heightEdit_ = sizeEdit(this, "HeightEdit", true);
    // X takes a decimal for the arch, so it has no integer validator.
    hxEdit_ = sizeEdit(this, "HXEdit", false);
    hyEdit_ = sizeEdit(this, "HYEdit", true);
    radiusEdit_ = sizeEdit(this, "RadiusEdit", false);
    heightLabel_ = new QLabel(QString::fromUtf8("Размер H"), this);
    hxLabel_ = new QLabel(QString::fromUtf8("Размер X"), this);
    hyLabel_ = new QLabel(QString::fromUtf8("Размер Y"), this);
    radiusLabel_ = new QLabel(QString::fromUtf8("Радиус R"), this);
    countFault_ = faultLabel(this, "CountFault");
    widthFault_ = faultLabel(this, "WidthFault");
    heightFault_ = faultLabel(this, "HeightFault");
    xFault_ = faultLabel(this, "XFault");
    yFault_ = faultLabel(this, "YFault");

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(QString::fromUtf8("Позиция №"), this), row, 0);
    grid->addWidget(posNoEdit_, row++, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Кол-во, комп."), this), row, 0);
    grid->addWidget(numEdit_, row, 1);
    grid->addWidget(countFault_, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Наименование"), this), row, 0);
    grid->addWidget(nameEdit_, row++, 1, 1, 3);
    grid->addWidget(objTypeCombo_, row++, 1);
    auto* figure = new QHBoxLayout;
    figure->addWidget(figImage_);
    figure->addWidget(figScroll_);
    auto* figureColumn = new QVBoxLayout;
    figureColumn->addLayout(figure);
    figureColumn->addWidget(figTitle_);
    figureColumn->addStretch();
    // The picture column spans the five size rows on its right.
    grid->addLayout(figureColumn, row, 0, 5, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Размер B"), this), row, 1);
    grid->addWidget(widthEdit_, row, 2);
    grid->addWidget(widthFault_, row++, 3);
    grid->addWidget(heightLabel_, row, 1);
    grid->addWidget(heightEdit_, row, 2);
    grid->addWidget(heightFault_, row++, 3);
    grid->addWidget(hxLabel_, row, 1);
    grid->addWidget(hxEdit_, row, 2);
    grid->addWidget(xFault_, row++, 3);
    grid->addWidget(hyLabel_, row, 1);
    grid->addWidget(hyEdit_, row, 2);
    grid->addWidget(yFault_, row++, 3);
    grid->addWidget(radiusLabel_, row, 1);
    grid->addWidget(radiusEdit_, row++, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OkBut");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBut");
    layout->addWidget(buttons);

    if (mode_ == TPositionDialogMode::New) {
        presetFields();
    } else {
        presetFromPosition();
    }
    refreshFaults();
    // Accepting a shape in the picture moves the cursor to the width, the usual next entry.
    connect(figImage_, &TShapeChooser::Accepted, this, [this] { widthEdit_->setFocus(Qt::TabFocusReason); });
    for (QLineEdit* edit : {numEdit_, widthEdit_, heightEdit_, hxEdit_, hyEdit_, radiusEdit_}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { refreshFaults(); });
    }
    connect(figScroll_, &QScrollBar::valueChanged, this, [this] { shapeChanged(); });
    connect(objTypeCombo_, &QComboBox::currentIndexChanged, this, [this] { productTypeChanged(); });
    // textEdited fires only on the user's typing, not on setText. The rules below therefore do not
    // set each other off through their own writes; setR calls radiusEdited directly for that
    // reason.
    connect(widthEdit_, &QLineEdit::textEdited, this, [this] { widthEdited(); });
    connect(hxEdit_, &QLineEdit::textEdited, this, [this] { xEdited(); });
    connect(hyEdit_, &QLineEdit::textEdited, this, [this] { yEdited(); });
    connect(radiusEdit_, &QLineEdit::textEdited, this, [this] { radiusEdited(); });
    // The radius limit is applied when R loses focus, not on each keystroke, so a partly typed
    // value is not replaced.
    connect(radiusEdit_, &QLineEdit::editingFinished, this, [this] { applyMinimumRadius(); });
}

// A new position starts with count 1, the order's next free number and a standard name. The
// product type comes from the setup's default group when that is a valid combo index, otherwise it
// is the window. The first shape then gets that type's default sizes.
void TSimplePosPropDlg::presetFields() {
    numEdit_->setText("1");
    posNoEdit_->setText(QString::fromStdString(order_.NextFreeNo()));
    nameEdit_->setText(QString::fromUtf8("Комплект стандартный"));
    const int group = ctx_.Setup.DefFurnSysGroup;
    objTypeCombo_->setCurrentIndex(group >= 0 && group < objTypeCombo_->count() ? group : 0);
    takeProductTypeDefaults();
    figScroll_->setValue(0);
    shapeChanged();
}

// The position's own values; a shape chosen anew starts from its width and height.
void TSimplePosPropDlg::presetFromPosition() {
    const TkvfShapeSizes sizes = ShapeSizesOf(construction_);
    posNoEdit_->setText(QString::fromStdString(construction_.No));
    numEdit_->setText(QString::number(construction_.Number));
    nameEdit_->setText(QString::fromStdString(construction_.Name));
    objTypeCombo_->setCurrentIndex(construction_.IsDoor() ? 1 : 0);
    // The product type of an existing position cannot be changed here.
    objTypeCombo_->setEnabled(false);
    defaultWidth_ = sizes.B;
    defaultHeight_ = sizes.H;
    figScroll_->setValue(sizes.Shape);
    widthEdit_->setText(QString::number(sizes.B));
    heightEdit_->setText(QString::number(sizes.H));
    setX(sizes.X);
    // Y is shown truncated to an integer, e.g. 412.8 as 412.
    hyEdit_->setText(QString::number(static_cast<long long>(sizes.Y)));
    // R is shown only for the arch; every other shape shows 0.
    radiusEdit_->setText(isArch() ? oneDecimal(sizes.R1) : QString("0"));
    showShapeFields();
    // Records the name the current shape would give, so setShapeName can tell later whether the
    // user renamed the position.
    shapeName_ = autoName();
}

// A door starts at the size of a door, a window at that of a window.
void TSimplePosPropDlg::takeProductTypeDefaults() {
    // Combo index 0 is the window, any other index the door: a door starts at 900 × 2100, a window
    // at 700 × 1400.
    const bool door = objTypeCombo_->currentIndex() != 0;
    defaultWidth_ = door ? 900 : 700;
    defaultHeight_ = door ? 2100 : 1400;
}

// Another product type brings its own sizes and name, as a new shape does.
void TSimplePosPropDlg::productTypeChanged() {
    // Types in the product type's default sizes, then shapeChanged resets the fields to them.
    takeProductTypeDefaults();
    shapeChanged();
}

int TSimplePosPropDlg::ShapeIndex() const {
    return figScroll_->value();
}

void TSimplePosPropDlg::SetShapeIndex(int index) {
    figScroll_->setValue(index);
}

double TSimplePosPropDlg::WidthValue() const {
    return fieldValue(widthEdit_);
}
double TSimplePosPropDlg::HeightValue() const {
    return fieldValue(heightEdit_);
}
double TSimplePosPropDlg::XValue() const {
    return fieldValue(hxEdit_);
}
double TSimplePosPropDlg::YValue() const {
    return fieldValue(hyEdit_);
}
double TSimplePosPropDlg::RValue() const {
    return fieldValue(radiusEdit_);
}

bool TSimplePosPropDlg::isArch() const {
    return ShapeIndex() == TShapeCode::Arch;
}

bool TSimplePosPropDlg::isPair() const {
    return ShapeIndex() == TShapeCode::PairRightMain || ShapeIndex() == TShapeCode::PairLeftMain;
}

void TSimplePosPropDlg::setEnabledField(QLineEdit* edit, QLabel* label, bool enabled) {
    edit->setEnabled(enabled);
    label->setEnabled(enabled);
}

// Resets every size to the new shape's start, discarding what was typed. B and H come from the
// product type's defaults, X and Y from ShapeStartSizes, and R is 0. For the arch, setR then sets
// R from the start sizes and recomputes X from it, overriding the X set just before. Height is
// enabled for every shape.
void TSimplePosPropDlg::shapeChanged() {
    const int index = ShapeIndex();
    widthEdit_->setText(QString::number(defaultWidth_));
    heightEdit_->setText(QString::number(defaultHeight_));
    setEnabledField(heightEdit_, heightLabel_, true);
    const TShapeStart start = ShapeStartSizes(index, defaultWidth_, defaultHeight_);
    setX(start.X);
    hyEdit_->setText(QString::number(static_cast<long long>(start.Y)));
    radiusEdit_->setText("0");
    if (isArch()) {
        // R brings the rise of the arch with it.
        setR(start.R);
    }
    showShapeFields();
    setShapeName();
}

// The shape's name under its picture and the size fields it uses.
void TSimplePosPropDlg::showShapeFields() {
    const ShapeRow& shape = Shapes[ShapeIndex()];
    figTitle_->setText(ShapeTitle(ShapeIndex()));
    setEnabledField(hxEdit_, hxLabel_, shape.XUsed);
    setEnabledField(hyEdit_, hyLabel_, shape.YUsed);
    setEnabledField(radiusEdit_, radiusLabel_, shape.RUsed);
}

// Product-type prefix plus the shape's suffix, e.g. a door with shape 0 gives "Дверь с порогом:
// Комплект стандартный".
QString TSimplePosPropDlg::autoName() const {
    const QString prefix = objTypeCombo_->currentIndex() != 0 ? QString::fromUtf8("Дверь с порогом: ")
                                                              : QString::fromUtf8("Окно: ");
    return prefix + QString::fromUtf8(Shapes[ShapeIndex()].NameSuffix);
}

// A new position takes the name of its shape; a resized one only while it has the name its
// last shape gave it.
void TSimplePosPropDlg::setShapeName() {
    const QString previous = shapeName_;
    shapeName_ = autoName();
    // In resize mode a name the user typed differs from the previous automatic name, so it is
    // kept.
    if (mode_ == TPositionDialogMode::New || nameEdit_->text() == previous) {
        nameEdit_->setText(shapeName_);
    }
}

// X as the shape shows it: one decimal for the arch, an integer otherwise.
void TSimplePosPropDlg::setX(double value) {
    // For any shape but the arch the value is truncated, not rounded: 350.9 shows as 350.
    hxEdit_->setText(isArch() ? oneDecimal(value) : QString::number(static_cast<long long>(value)));
}

// R from code runs R's rule: the arch's rise follows.
void TSimplePosPropDlg::setR(double value) {
    radiusEdit_->setText(oneDecimal(value));
    radiusEdited();
}

// A new width starts an arch or a pair afresh.
void TSimplePosPropDlg::widthEdited() {
    // Start sizes from the new width and the current height. For the arch, R is replaced and X
    // follows through setR. For a pair, X is replaced and xEdited then sets Y. Other shapes change
    // nothing.
    const TShapeStart start = ShapeStartSizes(ShapeIndex(), WidthValue(), HeightValue());
    if (isArch()) {
        setR(start.R);
    } else if (isPair()) {
        setX(start.X);
        xEdited();
    }
}

// For the arch X is the rise, and R becomes ArcRadius of width and X. For a pair, Y becomes
// PairRest of width and X, but only while X is smaller than the width. Other shapes ignore X.
void TSimplePosPropDlg::xEdited() {
    const double width = WidthValue();
    const double x = XValue();
    if (isArch()) {
        radiusEdit_->setText(oneDecimal(static_cast<double>(ArcRadius(width, x))));
    } else if (isPair() && width > x) {
        hyEdit_->setText(QString::number(static_cast<long long>(PairRest(width, x))));
    }
}

// The mirror of xEdited for a pair: X becomes PairRest of width and Y while Y is smaller than the
// width.
void TSimplePosPropDlg::yEdited() {
    const double width = WidthValue();
    const double y = YValue();
    if (isPair() && y < width) {
        hxEdit_->setText(QString::number(static_cast<long long>(PairRest(width, y))));
    }
}

void TSimplePosPropDlg::radiusEdited() {
    // Only the arch derives X, its rise, from the width and R via ArcHeight.
    if (isArch()) {
        setX(static_cast<double>(ArcHeight(WidthValue(), RValue())));
    }
}

void TSimplePosPropDlg::applyMinimumRadius() {
    // LimitedArchRadius gives the radius allowed for this width. It is computed for every shape
    // but applied only to the arch, and only when it differs from the typed R; X then follows
    // through setR.
    const double radius = LimitedArchRadius(WidthValue(), RValue());
    if (isArch() && radius != RValue()) {
        setR(radius);
    }
}

TkvfShapeSizes TSimplePosPropDlg::Sizes() const {
    TkvfShapeSizes sizes;
    sizes.B = WidthValue();
    sizes.H = HeightValue();
    sizes.Shape = static_cast<std::uint8_t>(ShapeIndex());
    sizes.X = XValue();
    sizes.Y = YValue();
    // Both radii receive the single R field; the shape index is narrowed to a byte.
    sizes.R1 = sizes.R2 = static_cast<float>(RValue());
    return sizes;
}

bool TSimplePosPropDlg::refreshFaults() {
    // Messages are indexed by TShapeField, with the count note at TShapeField::Count. The labels
    // are matched by position, count first, so their order has to follow TShapeField's values.
    // When ShapeFaults reports a field twice, the later message wins.
    std::string messages[5];
    for (const TShapeFault& fault : ShapeFaults(Sizes())) {
        messages[static_cast<int>(fault.Field)] = fault.Message;
    }
    messages[static_cast<int>(TShapeField::Count)] = CountFault(static_cast<long long>(fieldValue(numEdit_)));
    QLabel* labels[5] = {countFault_, widthFault_, heightFault_, xFault_, yFault_};
    bool none = true;
    for (int i = 0; i < 5; ++i) {
        showFault(labels[i], messages[i]);
        none = none && messages[i].empty();
    }
    // The dialog grows to show a message whole; it keeps a size the user gave it.
    if (layout() != nullptr) {
        layout()->activate();
        resize(size().expandedTo(sizeHint()));
    }
    // True only when no field has a message.
    return none;
}

// The radius is first brought to LimitedArchRadius's value, so a too-small R is corrected instead
// of reported. While any note remains visible, OK is refused and focus and selection go to the
// first field with a note, in count, width, height, X, Y order.
void TSimplePosPropDlg::accept() {
    if (!AnsiTextsAccepted(*this, ctx_.prompter))
        return;
    applyMinimumRadius();
    if (!refreshFaults()) {
        QLineEdit* fields[5] = {numEdit_, widthEdit_, heightEdit_, hxEdit_, hyEdit_};
        QLabel* labels[5] = {countFault_, widthFault_, heightFault_, xFault_, yFault_};
        for (int i = 0; i < 5; ++i) {
            if (!labels[i]->isHidden()) {
                fields[i]->setFocus();
                fields[i]->selectAll();
                break;
            }
        }
        return;
    }
    // Resize mode writes only number, name and count here; ExecuteResizeDlg reads the sizes
    // through Sizes() after exec.
    if (mode_ == TPositionDialogMode::Resize) {
        construction_.No = posNoEdit_->text().toStdString();
        construction_.Name = nameEdit_->text().toStdString();
        construction_.Number = static_cast<std::int32_t>(fieldValue(numEdit_));
        QDialog::accept();
        return;
    }
    // For a new position every field is written inside EditPosition. When it returns false the
    // dialog rejects, so the caller sees Cancel.
    const bool edited = EditPosition(construction_, ctx_.prompter, [&] {
        construction_.No = posNoEdit_->text().toStdString();
        construction_.Name = nameEdit_->text().toStdString();
        construction_.Number = static_cast<std::int32_t>(fieldValue(numEdit_));
        const TkvfShapeSizes sizes = Sizes();
        construction_.ConstrType = ShapeConstrType(ShapeIndex());
        construction_.ObjectType = static_cast<std::uint8_t>(objTypeCombo_->currentIndex());
        // Systems, colour, rebate, double-sash and opening type come from the order-wide choices,
        // and the backset from the order is passed to SetShape.
        construction_.ProfSys = order_.ProfSys;
        construction_.FurnSys = order_.FurnSys;
        construction_.Color = order_.FurnColor;
        construction_.Falz = order_.Falz;
        construction_.StulpType = order_.StulpType;
        construction_.OpenType = order_.OpenType;
        construction_.SetShape(sizes, order_.Dorn);
    });
    if (!edited) {
        reject();
        return;
    }
    QDialog::accept();
}

bool ExecuteSimplePosPropDlg(TAppContext& ctx, TkvfOrder& order, TkvfConstruction& construction,
                             QWidget* parent) {
    TSimplePosPropDlg dialog(ctx, order, construction, parent);
    // True only when the user confirmed with OK.
    return dialog.exec() == QDialog::Accepted;
}

bool ExecuteResizeDlg(TAppContext& ctx, TkvfOrder& order, TkvfConstruction& construction,
                      TkvfShapeSizes& sizes, QWidget* parent) {
    TSimplePosPropDlg dialog(ctx, order, construction, parent, TPositionDialogMode::Resize);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Only on OK are the dialog's sizes copied into sizes; on cancel sizes is left as it was.
    sizes = dialog.Sizes();
    return true;
}

} // namespace kvf
