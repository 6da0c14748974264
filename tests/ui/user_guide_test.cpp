/*
 * Checks how the user guide is found and opened. FindUserGuide takes the executable's folder and
 * returns the installed copy at share/korvena/guide/index.html next to that folder's parent if it
 * exists, and otherwise the copy under docs/guide in the source tree. OpenUserGuide turns that
 * path into a local file URL, puts the section in its fragment and hands it to a replaceable
 * opener; when the opener reports failure it shows a warning and returns false. The remaining
 * tests check that the guide holds its sections and pictures, and that the main window's F1 item
 * and the selection dialog's help button reach it.
 */
#include "ui/windows/user_guide.h"

#include "base/scripted_prompter.h"
#include "catalog/catalog_lookups.h"
#include "catalog/tdm.h"
#include "config/paths.h"
#include "config/registry.h"
#include "config/setup.h"
#include "ui/dialogs/selection_prop_dlg.h"
#include "ui/windows/app_context.h"
#include "ui/windows/main_form.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kvf {
namespace {

// Records the URLs the guide would be shown at instead of starting a browser.
struct RecordingOpener {
    // The value every call of the opener returns, so a test can make opening fail.
    bool answer = true;
    QList<QUrl> urls;
    // The function captures this, so the RecordingOpener must outlive every copy of it.
    UrlOpener Opener() {
        return [this](const QUrl& url) {
            urls << url;
            return answer;
        };
    }
};

// Creates the parent folders first, because QFile does not. Returns false if the file can't be
// opened or nothing is written.
bool writeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("<html></html>") > 0;
}

TEST(UserGuideTest, TheInstalledGuideComesFirstThenTheSourceTree) {
    QTemporaryDir dir;
    // The guide lies under dir, so it is found from dir/bin by going up one folder. From
    // dir/elsewhere/bin the same relative path has no file.
    const QString installed = dir.path() + "/share/korvena/guide/index.html";
    ASSERT_TRUE(writeFile(installed));
    QDir().mkpath(dir.path() + "/bin");
    QDir().mkpath(dir.path() + "/elsewhere/bin");

    // An empty expected path means the search must fall back to the source tree's copy.
    struct Case {
        const char* name;
        QString exeFolder;
        QString expected; // empty: the source tree's copy
    };
    const Case cases[] = {
        {"installed beside the executable", dir.path() + "/bin", installed},
        {"no guide beside the executable", dir.path() + "/elsewhere/bin", {}},
        {"no executable folder", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString found = FindUserGuide(c.exeFolder);
        if (c.expected.isEmpty()) {
            // The source tree's absolute location isn't set by the test, so only the path's ending
            // is checked and that the file exists.
            EXPECT_TRUE(found.endsWith("/docs/guide/index.html")) << found.toStdString();
            EXPECT_TRUE(QFileInfo(found).isFile());
        } else {
            // The installed path is compared in absolute form, which is how FindUserGuide returns
            // it.
            EXPECT_EQ(QFileInfo(c.expected).absoluteFilePath(), found);
        }
    }
}

TEST(UserGuideTest, OpensTheGuideAtTheSectionOrSaysWhyNot) {
    ScriptedPrompter prompter;
    RecordingOpener opener;
    // An empty executable folder selects the source tree's copy. A success leaves the prompter
    // with no record.
    ASSERT_TRUE(OpenUserGuide(prompter, {}, "registry", opener.Opener()));
    ASSERT_EQ(1, opener.urls.size());
    EXPECT_TRUE(opener.urls[0].isLocalFile());
    EXPECT_EQ(FindUserGuide({}), opener.urls[0].toLocalFile());
    EXPECT_EQ("registry", opener.urls[0].fragment());
    EXPECT_TRUE(prompter.records.empty());

    // Opening fails even with an empty section: OpenUserGuide returns false and records exactly
    // one warning.
    opener.answer = false;
    EXPECT_FALSE(OpenUserGuide(prompter, {}, {}, opener.Opener()));
    ASSERT_EQ(1u, prompter.records.size());
    EXPECT_EQ(MessageKind::Warning, prompter.records[0].kind);
    EXPECT_NE(std::string::npos,
              prompter.records[0].text.find("Не удалось открыть руководство пользователя"));
}

// The guide names the sections the help buttons point at.
TEST(UserGuideTest, TheGuideHoldsItsSections) {
    // Reads the source tree's copy, the one found without an executable folder.
    QFile file(FindUserGuide({}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    for (const char* section : {"start", "orders", "fittings", "printing", "exports", "registry",
                                "selections", "catalogs", "seats"}) {
        SCOPED_TRACE(section);
        EXPECT_TRUE(html.contains(QString("id=\"%1\"").arg(section)));
    }
    // Every picture the pages show is in the images folder.
    const QDir folder = QFileInfo(file).dir();
    // Captures the value of each src attribute. Each value is resolved against the guide's own
    // folder.
    static const QRegularExpression image("src=\"([^\"]+)\"");
    for (auto match = image.globalMatch(html); match.hasNext();) {
        const QString source = match.next().captured(1);
        SCOPED_TRACE(source.toStdString());
        EXPECT_TRUE(QFileInfo(folder.filePath(source)).isFile());
    }
}

TEST(UserGuideTest, HelpMenuOpensTheGuideOnF1) {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // The registry file and the context's last argument both point into the temporary folder, so
    // the main window writes nothing outside it.
    Registry registry(dir.path().toStdString() + "/registry.reg");
    TkvfPaths paths;
    TkvfSetup setup;
    TAppContext context{prompter, registry, paths, setup, {}, dir.path().toStdString()};
    TMainForm form(context);
    auto* help = form.menuBar()->findChild<QMenu*>("HelpMenu");
    ASSERT_NE(nullptr, help);
    QAction* guide = form.Item("UserGuideItem");
    ASSERT_NE(nullptr, guide);
    // The guide item must be the first action of the Help menu. value(0) yields null on an empty
    // menu instead of failing.
    EXPECT_EQ(guide, help->actions().value(0));
    EXPECT_EQ(QString::fromUtf8("Руководство пользователя"), guide->text());
    EXPECT_EQ(QKeySequence(Qt::Key_F1), guide->shortcut());
    EXPECT_TRUE(guide->isEnabled());
}

TEST(UserGuideTest, SelectionHelpButtonOpensTheSelectionsSection) {
    ScriptedPrompter prompter;
    TkvfSetup setup;
    TDM dm;
    CatalogLookups lookups(dm);
    TSelectionPropDlg dialog(setup, lookups, prompter);
    RecordingOpener opener;
    // Replacing the dialog's opener makes the click record its URL instead of opening it.
    dialog.GuideOpener = opener.Opener();
    auto* help = dialog.findChild<QPushButton*>("HelpBut");
    ASSERT_NE(nullptr, help);
    EXPECT_EQ(QString::fromUtf8("Справка"), help->text());
    help->click();
    ASSERT_EQ(1, opener.urls.size());
    EXPECT_EQ("selections", opener.urls[0].fragment());
    EXPECT_TRUE(opener.urls[0].toLocalFile().endsWith("guide/index.html"));
}

} // namespace
} // namespace kvf
