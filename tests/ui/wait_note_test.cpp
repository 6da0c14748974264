// The note the window shows while a database or a file is held by another
// program: a real second process holds the registry database or the lock of
// a file; the note comes up after a second and says what is waited for, goes
// when the lock is let go, and its cancel button ends the wait.

#include "../catalog/database_holder.h"
#include "base/error.h"
#include "base/file_lock.h"
#include "catalog/database.h"
#include "registry/order_registry.h"
#include "support/file_holder.h"
#include "support/qt/modal_dialogs.h"
#include "support/temp_folder.h"
#include "ui/windows/wait_note.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace kvf {
namespace {

namespace fs = std::filesystem;

class HostileDatabaseWait : public ::testing::Test {
protected:
    HostileDatabaseWait() { OpenRegistryDatabase(db, folder); }
    ~HostileDatabaseWait() override { db.Close(); }

    test::TempFolder temp{"kvf-wait"};
    std::string folder = temp.Path().string();
    Database db{"PZDB_Registry", DatabaseKind::Registry};
    TWaitNote note;
};

TEST_F(HostileDatabaseWait, NoteComesAfterASecondAndCancelEndsTheWait) {
    const struct {
        const char* name;
        double held; // seconds the other program keeps the lock
        bool cancel; // the user presses the note's cancel button
    } cases[] = {{"the other program lets go", 3.0, false}, {"the user cancels", 60.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::DatabaseHolder holder(db.Path(), c.held);
        const auto start = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration shownAfter{};
        QString title, text;
        test::WhenModalShown([&](QWidget* modal) {
            shownAfter = std::chrono::steady_clock::now() - start;
            title = modal->windowTitle();
            text = modal->findChild<QLabel*>("WaitLab")->text();
            if (c.cancel)
                modal->findChild<QPushButton*>("CancelBut")->click();
        });
        bool failed = false;
        try {
            Database::Transaction transaction(db);
            transaction.Commit();
        } catch (const KvfError& e) {
            failed = true;
            EXPECT_STREQ("база данных занята другой программой", e.what());
        }
        EXPECT_EQ(c.cancel, failed);
        EXPECT_GE(shownAfter, kWaitNoteAfter);
        EXPECT_EQ(QString::fromUtf8("Ожидание другой программы"), title);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8("База данных занята другой программой.")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(db.Path()))) << text.toStdString();
        EXPECT_EQ(nullptr, note.Note()) << "the note stays after the wait";
    }
}

TEST_F(HostileDatabaseWait, NoteSaysWhichFileIsWaitedFor) {
    const std::string file = folder + "/registry.reg";
    const struct {
        const char* name;
        double held;
        bool cancel;
    } cases[] = {{"the other program lets go", 2.0, false}, {"the user cancels", 60.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FileHolder holder(file, c.held);
        QString text;
        test::WhenModalShown([&](QWidget* modal) {
            text = modal->findChild<QLabel*>("WaitLab")->text();
            if (c.cancel)
                modal->findChild<QPushButton*>("CancelBut")->click();
        });
        std::string failure;
        try {
            const FileLock lock(file);
        } catch (const KvfError& e) {
            failure = e.what();
        }
        EXPECT_EQ(c.cancel ? "Файл \"" + file +
                                 "\" занят другой программой; изменение не записано, повторите позже"
                           : std::string(),
                  failure);
        EXPECT_EQ(QString::fromUtf8("Файл занят другой программой.\nОжидание его освобождения...\n") +
                      QString::fromStdString(file),
                  text);
        EXPECT_EQ(nullptr, note.Note()) << "the note stays after the wait";
    }
}

} // namespace
} // namespace kvf
