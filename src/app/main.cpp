// korvena: the desktop program.
#include "info_switches.h"
#include "qt/qt_prompter.h"
#include "qt/qt_translations.h"
#include "ui/windows/child_factory.h"
#include "ui/windows/korvena_app.h"
#include "ui/windows/main_form.h"

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (const std::optional<int> status = kvf::AnswerInfoSwitch(args, std::cout)) {
        return *status;
    }
    QApplication application(argc, argv);
    kvf::InstallQtTranslations();
    // Ties the windows to the menu entry (and its icon) where the desktop asks.
    QGuiApplication::setDesktopFileName("com.nordel.Korvena");
    kvf::QtPrompter prompter;
    kvf::TKorvenaChildFactory children;
    kvf::TKorvenaApp app(prompter, args, QCoreApplication::applicationDirPath().toStdString(), &children);
    const bool startCheck = kvf::HasStartCheckSwitch(args);
    if (startCheck) {
        // Nobody is at the screen to choose: the default configuration.
        app.ChooseConfigurationName = [](const std::vector<std::string>&, const std::string& initial) {
            return initial;
        };
    } else if (app.HandOverToRunningProgram()) {
        // The files given open in the program already running (a start check never hands over).
        return 0;
    }
    if (!app.Start()) {
        app.Finish();
        return 1;
    }
    if (startCheck) {
        const bool shown = app.MainForm()->isVisible();
        std::cout << app.MainForm()->windowTitle().toStdString() << std::endl;
        app.Finish();
        return shown ? 0 : 1;
    }
    prompter.SetParent(app.MainForm());
    return app.Run();
}
