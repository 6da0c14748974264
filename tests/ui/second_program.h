#pragma once
// A second program over the same installation as a test's first one: its own
// prompter, settings, application context and main window, sharing the first
// one's registry file, folders and catalog. Two programs on one server folder
// in one test process: their windows hold marks and stamps of their own.

#include "base/scripted_prompter.h"
#include "config/setup.h"
#include "ui/windows/app_context.h"
#include "ui/windows/child_factory.h"
#include "ui/windows/main_form.h"

#include <memory>
#include <string>

namespace kvf::test {

class SecondProgram {
public:
    explicit SecondProgram(const TAppContext& first) : setup(first.Setup) {
        context = std::make_unique<TAppContext>(
            TAppContext{prompter, first.registry, first.Paths, setup, {}, first.ExeFolder, first.Dm});
        context->Children = &factory;
        main = std::make_unique<TMainForm>(*context);
        main->resize(1000, 700);
        main->show();
    }
    // Windows still open close without saving.
    ~SecondProgram() {
        prompter.yesNoCancelAnswers.assign(8, YesNoCancelAnswer::No);
        main->close();
        main.reset();
    }
    SecondProgram(const SecondProgram&) = delete;
    SecondProgram& operator=(const SecondProgram&) = delete;

    // The file opened in a window of this program, as the main window opens it; nullptr when not opened.
    template <class Window> Window* Open(const std::string& file) {
        TChildWindow* child = file.ends_with(".kfs370") ? factory.CreateSelectionWindow(*main, file, nullptr)
                                                        : factory.CreateOrderWindow(*main, file);
        if (child == nullptr)
            return nullptr;
        main->AddChild(child);
        return dynamic_cast<Window*>(child);
    }

    ScriptedPrompter prompter;
    TkvfSetup setup;
    std::unique_ptr<TAppContext> context;
    TKorvenaChildFactory factory;
    std::unique_ptr<TMainForm> main;
};

} // namespace kvf::test
