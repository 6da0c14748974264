/*
 * Prepares the environment the window tests need, then creates the QApplication and runs every
 * test. The temporary home folder lives until RUN_ALL_TESTS returns.
 */
#include "offscreen_tests.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvf::test {

int RunOffscreenTests(int argc, char** argv) {
    // A platform that is already set is kept; only an unset or empty one becomes offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("KORVENA_REGISTRY", (home.path() + "/registry.reg").toUtf8());
    // The application is created only after the variables are set, so it starts with them.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace kvf::test
