#pragma once
// TSimplePosPropDlg ("Новая позиция"): the first dialog of a new position. It
// asks for the label, count, name, product type, one of eight outline shapes
// and the shape's sizes, and builds the position's sash outline from them.
// The size fields keep each other consistent: an arch's rise and radius, and
// the two widths of a pair of sashes. A size or count that shape_limits.h
// refuses is named in red beside its field, and OK is refused while any is.
//
// Opened to change a position's size ("Изменить размеры"), it starts from
// the position's shape and sizes, keeps its product type, and on OK takes
// only the label, name and count: the caller applies Sizes() through the
// core (position_resize.h).

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace kvf {

class TShapeChooser;
class TkvfConstruction;
class TkvfOrder;
struct TAppContext;
struct TkvfShapeSizes;

enum class TPositionDialogMode { New, Resize };

class TSimplePosPropDlg : public QDialog {
    Q_OBJECT
public:
    TSimplePosPropDlg(TAppContext& ctx, TkvfOrder& order, TkvfConstruction& construction,
                      QWidget* parent = nullptr, TPositionDialogMode mode = TPositionDialogMode::New);

    int ShapeIndex() const;
    void SetShapeIndex(int index);
    // The field values as numbers (an empty or unreadable field reads 0).
    double WidthValue() const;
    double HeightValue() const;
    double XValue() const;
    double YValue() const;
    double RValue() const;
    // The shape and the sizes as the fields give them.
    TkvfShapeSizes Sizes() const;

    // OK: builds the outline (when the position is new); on failure the position is restored and
    // the error shown.
    void accept() override;

private:
    void presetFields();
    void presetFromPosition();
    // Shows the faults of the fields; whether there are none.
    bool refreshFaults();
    QString autoName() const;
    void setShapeName();
    void showShapeFields();
    void takeProductTypeDefaults();
    void productTypeChanged();
    void shapeChanged();
    void widthEdited();
    void xEdited();
    void yEdited();
    void radiusEdited();
    void applyMinimumRadius();
    void setEnabledField(QLineEdit* edit, QLabel* label, bool enabled);
    void setX(double value);
    void setR(double value);
    bool isArch() const;
    bool isPair() const;

    TAppContext& ctx_;
    TkvfOrder& order_;
    TkvfConstruction& construction_;
    TPositionDialogMode mode_;
    double defaultWidth_ = 700;
    double defaultHeight_ = 1400;
    // The name the last shape gave; a resized position keeps a name of its own.
    QString shapeName_;

    QLineEdit* posNoEdit_ = nullptr;
    QLineEdit* numEdit_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QComboBox* objTypeCombo_ = nullptr;
    QScrollBar* figScroll_ = nullptr;
    TShapeChooser* figImage_ = nullptr;
    QLabel* figTitle_ = nullptr;
    QLineEdit* widthEdit_ = nullptr;
    QLineEdit* heightEdit_ = nullptr;
    QLineEdit* hxEdit_ = nullptr;
    QLineEdit* hyEdit_ = nullptr;
    QLineEdit* radiusEdit_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    QLabel* hxLabel_ = nullptr;
    QLabel* hyLabel_ = nullptr;
    QLabel* radiusLabel_ = nullptr;
    QLabel* countFault_ = nullptr;
    QLabel* widthFault_ = nullptr;
    QLabel* heightFault_ = nullptr;
    QLabel* xFault_ = nullptr;
    QLabel* yFault_ = nullptr;
};

// Runs the dialog modally; true when OK built the outline.
bool ExecuteSimplePosPropDlg(TAppContext& ctx, TkvfOrder& order, TkvfConstruction& construction,
                             QWidget* parent = nullptr);
// Runs the dialog on an existing position; on OK its label, name and count
// are taken and `sizes` filled. Whether OK was pressed.
bool ExecuteResizeDlg(TAppContext& ctx, TkvfOrder& order, TkvfConstruction& construction,
                      TkvfShapeSizes& sizes, QWidget* parent = nullptr);

} // namespace kvf
