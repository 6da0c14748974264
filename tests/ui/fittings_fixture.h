#pragma once
// The fittings dialog's tests run on a private copy of the built demo
// catalog: an order of material 1 with system 1205 and the demo's rebate,
// double-sash and opening codes, positions built like the position dialog
// builds them, and a context with the scripted prompter.

#include "model/construction.h"
#include "model/order.h"
#include "model/shape.h"
#include "support/qt/app_context_test.h"
#include "support/qt/modal_dialogs.h"
#include "ui/widgets/lookup_combo.h"

#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace kvf::test {

class DemoCatalogTest : public AppContextTest {
protected:
    DemoCatalogTest() : AppContextTest(CatalogRows::Demo) {
        order.Material = 1;
        order.FurnSys = "1205";
        order.Falz = 101;
        order.StulpType = 302;
        order.OpenType = 401;
        order.OuterProfColor = "SI";
        order.InnerProfColor = "SI";
        SetDemoDefaults(setup);
    }

    // A new position of shape 0 (one sash), 2 (a pair, the left sash main) or
    // 1 (a pair, the right sash main), sizes in millimetres, backset 215.
    TkvfConstruction& NewPosition(int shape, double width, double height, double left = 0, double right = 0) {
        TkvfConstruction& position = order.AddPosition();
        position.No = "1";
        position.Number = 1;
        position.FurnSys = "1205";
        position.ProfSys = "K9";
        position.Color = "WH";
        position.ConstrType = ShapeConstrType(shape);
        TkvfShapeSizes sizes;
        sizes.B = width;
        sizes.H = height;
        sizes.Shape = static_cast<std::uint8_t>(shape);
        sizes.X = left;
        sizes.Y = right;
        position.SetShape(sizes, 215);
        return position;
    }

    TkvfOrder order;
};

// Drops the list down, moves to the row of `key` and presses Enter, as a user does.
inline void Pick(TLookupCombo* combo, const std::string& key) {
    combo->showPopup();
    const int row = combo->findData(QString::fromStdString(key));
    ASSERT_GE(row, 0) << key << " is not offered by " << combo->objectName().toStdString();
    combo->view()->setCurrentIndex(combo->model()->index(row, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(key, combo->Value());
}

// The keys a drop-down offers, the list closed again without a choice.
inline std::vector<std::string> Offered(TLookupCombo* combo) {
    combo->showPopup();
    std::vector<std::string> keys = combo->OfferedKeys();
    combo->hidePopup();
    QCoreApplication::processEvents();
    return keys;
}

} // namespace kvf::test
