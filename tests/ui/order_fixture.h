#pragma once
// An order window inside a main window over a small installation: a catalog
// with two currencies and one article (Installation::FillCatalog), an empty
// registry database, the orders folder, and the program's child factory.

#include "catalog/catalog_lookups.h"
#include "model/order.h"
#include "support/qt/app_context_test.h"
#include "support/qt/modal_dialogs.h"
#include "ui/windows/order_form.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

namespace kvf::test {

// Makes a folder read-only for the scope: its write permission goes, and for
// the superuser, who writes regardless, the folder is made immutable.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
        namespace fs = std::filesystem;
        fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
        if (::geteuid() != 0) {
            active_ = true;
            return;
        }
        immutable_ = QProcess::execute("chattr", {"+i", QString::fromStdString(folder_)}) == 0;
        active_ = immutable_;
    }
    ~ReadOnlyFolder() {
        if (immutable_) {
            QProcess::execute("chattr", {"-i", QString::fromStdString(folder_)});
        }
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Active() const { return active_; }

private:
    std::string folder_;
    bool immutable_ = false;
    bool active_ = false;
};

class OrderWindowFixture : public AppContextTest {
protected:
    OrderWindowFixture() : AppContextTest(CatalogRows::Small) {
        setup.CurCurrency = 1;
        setup.NDSTax = 20;
        ShowMainWindow(factory);
    }
    ~OrderWindowFixture() override {
        // Windows still open close without saving, before the catalogs they read.
        prompter.yesNoCancelAnswers.assign(8, YesNoCancelAnswer::No);
        main->close();
        main.reset();
        if (demo) {
            demo->CloseDatabases();
        }
    }

    // Switches the windows to a copy of the demo catalog with the settings' defaults for it.
    TDM& useDemoCatalog() {
        install.CopyDemoCatalog(install.Root() + "/demo");
        demo = std::make_unique<TDM>();
        EXPECT_TRUE(
            demo->OpenDatabases({install.Root() + "/demo", paths.RegistryDir, paths.ReportDir}, prompter));
        EXPECT_TRUE(demo->OpenCatalogTables(prompter));
        context->Dm = demo.get();
        SetDemoDefaults(setup);
        return *demo;
    }

    // A new order window without its properties request (created as the factory does).
    TOrderForm* newWindow(const std::string& number = "З-1") {
        auto* form = static_cast<TOrderForm*>(factory.CreateOrderWindow(*main, {}));
        main->AddChild(form);
        form->Order().OrderNo = number;
        form->SetUnsaved();
        form->RefreshAll();
        return form;
    }

    TOrderForm* openWindow(const std::string& file) {
        TChildWindow* child = factory.CreateOrderWindow(*main, file);
        if (child == nullptr) {
            return nullptr;
        }
        main->AddChild(child);
        return static_cast<TOrderForm*>(child);
    }

    // A rectangle of `width` x `height` millimetres labelled `no`.
    static void addPosition(TkvfOrder& order, const std::string& no, const std::string& name, int width = 700,
                            int height = 1400) {
        TkvfConstruction& position = order.AddPosition();
        position.No = no;
        position.Name = name;
        position.Number = 1;
        TkvfShapeSizes sizes;
        sizes.B = width;
        sizes.H = height;
        position.SetShape(sizes, 0);
    }

    // What the fittings step does for the tests: `count` of the catalog's article A1 on the left sash,
    // priced.
    void giveArticle(TkvfConstruction& position, int count, const std::string& article = "A1") {
        CatalogLookups lookups(dm, {&position.Order->Currencies, position.Order->CurrencyID});
        position.LeftFlugel.FurnComp = std::make_unique<TkvfFurnComp>(&position.LeftFlugel);
        position.LeftFlugel.FurnComp->AddItem(lookups, article, "", 0, count, "", 0, false, "");
        position.RecalcCost(lookups);
    }

    std::vector<std::string> messages(MessageKind kind) const {
        std::vector<std::string> texts;
        for (const auto& record : prompter.records) {
            if (record.kind == kind) {
                texts.push_back(record.text);
            }
        }
        return texts;
    }

    TKorvenaChildFactory factory;
    std::unique_ptr<TDM> demo;
};

} // namespace kvf::test
