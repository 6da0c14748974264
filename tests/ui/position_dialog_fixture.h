#pragma once
// The position dialog over an order with the defaults of a small catalog,
// opened on a position of its own, with the scripted prompter.

#include "base/scripted_prompter.h"
#include "config/paths.h"
#include "config/registry.h"
#include "config/setup.h"
#include "model/order.h"
#include "ui/dialogs/simple_pos_prop_dlg.h"
#include "ui/windows/app_context.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace kvf::test {

class PositionDialogFixture : public ::testing::Test {
protected:
    PositionDialogFixture() : registry(dir.path().toStdString() + "/registry.reg") {
        order.ProfSys = "P1";
        order.FurnSys = "1010";
        order.FurnColor = "C7";
        order.Falz = 101;
        order.Dorn = 205;
        order.StulpType = 301;
        order.OpenType = 402;
    }

    std::unique_ptr<TSimplePosPropDlg> open() {
        context = std::make_unique<TAppContext>(TAppContext{prompter, registry, paths, setup, {}, {}});
        auto dialog = std::make_unique<TSimplePosPropDlg>(*context, order, position);
        dialog->show();
        return dialog;
    }

    static QLineEdit* edit(QDialog& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }

    // Replaces a field's text as the user types it.
    static void type(QDialog& dialog, const char* name, const char* text) {
        QLineEdit* field = edit(dialog, name);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Moves the focus out of a field, as the user does with Tab.
    static void leave(QDialog& dialog, const char* name) {
        QLineEdit* field = edit(dialog, name);
        field->setFocus();
        emit field->editingFinished();
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    Registry registry;
    TkvfPaths paths;
    TkvfSetup setup;
    std::unique_ptr<TAppContext> context;
    TkvfOrder order;
    TkvfConstruction position{&order};
};

} // namespace kvf::test
