// A removal killed between claiming a file and committing its move leaves a
// claim; the next program that writes the registry finishes it, whatever the
// kill left on disk, so the row and its file end in step.

#include "../catalog/catalog_fixture.h"
#include "base/atomic_file.h"
#include "registry/order_registry.h"
#include "registry/removal_claims.h"
#include "support/test_orders.h"

namespace kvf {
namespace {

namespace fs = std::filesystem;

class RemovalClaimsTest : public CatalogFixture {
public:
    std::string Orders() const { return (dir_ / "Orders").string(); }
    std::string Recycled() const { return (dir_ / "Recycled").string(); }
    std::string File(const std::string& name) const { return Orders() + "/" + name; }

    // a.kfo370 (row A-1) claimed for the recycled folder and committed, b.kfo370 (row B-1) not.
    void ClaimA() {
        dm_.DB_Registry.Exec("DELETE FROM OrderLst");
        fs::remove_all(Orders());
        fs::remove_all(Recycled());
        test::WriteTestOrder(File("a.kfo370"), "A-1");
        test::WriteTestOrder(File("b.kfo370"), "B-1");
        dm_.DB_Registry.Exec(
            "INSERT INTO OrderLst (No, OrderFile) VALUES ('A-1', '%A.KFO370'), ('B-1', '%B.KFO370')");
        Database::Transaction tx(dm_.DB_Registry);
        ASSERT_TRUE(ClaimRemoval(dm_.DB_Registry, {File("a.kfo370"), Recycled(), {1}}));
        tx.Commit();
    }

    std::vector<std::string> Numbers() {
        std::vector<std::string> numbers;
        for (const RegistryRow& row : ReadRegistryRows(dm_.DB_Registry))
            numbers.push_back(row.No);
        return numbers;
    }
};

TEST_F(RemovalClaimsTest, TheNextWriteFinishesAClaimWhateverTheKillLeft) {
    struct Case {
        const char* name;
        void (*kill)(RemovalClaimsTest&); // what the killed run did after the claim
        std::vector<std::string> numbers;
        bool inOrders;   // a.kfo370 is in the orders folder afterwards
        bool inRecycled; // a.kfo is in the recycled folder afterwards
    };
    const Case cases[] = {
        {"killed before the move", [](RemovalClaimsTest&) {}, {"B-1"}, false, true},
        {"killed after the move",
         [](RemovalClaimsTest& t) {
             ScriptedPrompter prompter;
             ASSERT_TRUE(MoveOrderFileToFolder(t.File("a.kfo370"), t.Recycled(), prompter));
         },
         {"B-1"},
         false,
         true},
        {"another file saved in its place keeps the row",
         [](RemovalClaimsTest& t) { test::WriteTestOrder(t.File("a.kfo370"), "A-1", "Новый"); },
         {"A-1", "B-1"},
         true,
         false},
        {"a file that cannot be moved keeps the row",
         [](RemovalClaimsTest& t) { WriteFileAtomic(t.Recycled(), "a file where the folder should be"); },
         {"A-1", "B-1"},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClaimA();
        c.kill(*this);
        FinishRegistryRemovals(dm_.DB_Registry);
        EXPECT_EQ(c.numbers, Numbers());
        EXPECT_EQ(c.inOrders, fs::exists(File("a.kfo370")));
        EXPECT_EQ(c.inRecycled, fs::is_regular_file(Recycled() + "/a.kfo"));
        EXPECT_FALSE(fs::exists(Recycled() + "/a~1.kfo")) << "moved once";
        EXPECT_TRUE(fs::exists(File("b.kfo370")));
    }
}

// A registration waiting for a removal's claim finishes it first, then finds
// the file gone: refused with the load error, no row names the moved file.
TEST_F(RemovalClaimsTest, ARegistrationAfterAClaimFindsTheFileGone) {
    ClaimA();
    const RegisterResult result =
        RegisterOrderFiles(dm_.DB_Registry, {File("a.kfo370"), File("b.kfo370")}, Orders(), prompter_);
    EXPECT_TRUE(result.Aborted);
    EXPECT_EQ(0, result.Added + result.Updated);
    EXPECT_EQ(std::vector<std::string>{"B-1"}, Numbers());
    EXPECT_TRUE(fs::is_regular_file(Recycled() + "/a.kfo"));
    const std::vector<std::string> errors = prompter_.Texts(MessageKind::Error);
    ASSERT_EQ(1u, errors.size());
    EXPECT_TRUE(errors.front().starts_with("Ошибка загрузки заказа!")) << errors.front();
}

} // namespace
} // namespace kvf
