#pragma once
// A main window over a temporary installation with the demo catalog and an
// empty order registry, for the registry and selection window tests. Order
// windows are stand-ins that log the file they were asked to open; registry
// and selection windows are the real ones.

#include "support/qt/app_context_test.h"
#include "support/qt/modal_dialogs.h"
#include "support/test_orders.h"
#include "ui/windows/order_list_form.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kvf::test {

// An order window that only remembers its file.
class StandInOrderWindow : public QWidget, public TChildWindow {
public:
    explicit StandInOrderWindow(std::string file) : file_(std::move(file)) {}
    ChildKind Kind() const override { return ChildKind::Order; }
    QWidget* Widget() override { return this; }
    void UpdateMainMenu(TMainForm&) override {}
    std::string FileName() const override { return file_; }

private:
    std::string file_;
};

class RecordingFactory : public TChildFactory {
public:
    bool Supports(ChildKind) const override { return true; }
    TChildWindow* CreateOrderWindow(TMainForm&, const std::string& fileName) override {
        opened.push_back(fileName);
        return new StandInOrderWindow(fileName);
    }
    TChildWindow* CreateSelectionWindow(TMainForm& main, const std::string& fileName,
                                        TChildWindow* source) override {
        return real.CreateSelectionWindow(main, fileName, source);
    }
    TChildWindow* CreateRegistryWindow(TMainForm& main) override { return real.CreateRegistryWindow(main); }

    std::vector<std::string> opened;
    TKorvenaChildFactory real;
};

class RegistryWindows : public AppContextTest {
protected:
    RegistryWindows() : AppContextTest(CatalogRows::Demo) {
        paths.SelectionDir = paths.ServerDir + "/Selection";
        paths.RecycledDir = paths.ServerDir + "/Recycled";
        paths.ArchiveDir = paths.ServerDir + "/Archive";
        for (const std::string& folder : {paths.OrdersDir, paths.SelectionDir})
            std::filesystem::create_directories(folder);
        setup.MoveToRecycled = true;
        setup.CurCurrency = 1;
        setup.NDSTax = 20;
        ShowMainWindow(factory);
    }
    ~RegistryWindows() override { main.reset(); }

    std::string order(const std::string& name, const std::string& no, const std::string& customer = "Иванов",
                      int positions = 1) const {
        return WriteTestOrder(paths.OrdersDir + "/" + name, no, customer, positions);
    }

    // The registry window, opened or brought to the front.
    TOrderListForm& openRegistry() {
        main->OpenRegistryRequest();
        auto* form = dynamic_cast<TOrderListForm*>(main->ActiveChild());
        EXPECT_NE(nullptr, form);
        return *form;
    }

    // Registers files of the orders folder through the registry window's file dialog.
    void registerFiles(TOrderListForm& form, const std::vector<std::string>& names) {
        ChooseFiles(names);
        form.Item("RegistrateOrderItem")->trigger();
    }

    // The messages shown since the last call, then forgotten.
    std::vector<ScriptedPrompter::Record> messages() {
        std::vector<ScriptedPrompter::Record> shown;
        shown.swap(prompter.records);
        return shown;
    }

    RecordingFactory factory;
};

} // namespace kvf::test
