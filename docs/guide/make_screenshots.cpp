// guide_screenshots: the pictures of the user guide, taken from the program's
// own windows on the demo data. It makes a demo installation in a temporary
// folder with a registry of its own, starts the program there offscreen, opens
// the windows the guide describes and saves each as a PNG in the folder given.
#include "base/scripted_prompter.h"
#include "config/demo_installation.h"
#include "config/registry.h"
#include "ui/dialogs/first_start_dlg.h"
#include "ui/widgets/position_list.h"
#include "ui/windows/child_factory.h"
#include "ui/windows/korvena_app.h"
#include "ui/windows/main_form.h"
#include "ui/windows/order_form.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <iostream>
#include <utility>
#include <vector>

namespace {

using namespace kvf;

QString outputFolder;
int failures = 0;

void settle(int ms = 200) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void save(QWidget& widget, const char* name) {
    const QString file = QDir(outputFolder).filePath(QString::fromUtf8(name) + ".png");
    if (!widget.grab().save(file, "PNG")) {
        std::cerr << "cannot write " << file.toStdString() << "\n";
        ++failures;
        return;
    }
    std::cout << file.toStdString() << "\n";
}

// Runs `trigger`, which opens a modal dialog; `onShown` gets the dialog from
// inside its event loop and closes it.
void withModal(const std::function<void()>& trigger, std::function<void(QDialog&)> onShown) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, onShown = std::move(onShown)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        settle();
        onShown(*dialog);
    });
    timer->start();
    trigger();
}

// The pages of the dialog's tab widget with the captions given, each saved under its name.
void savePages(QDialog& dialog, const std::vector<std::pair<QString, const char*>>& pages) {
    auto* tabs = dialog.findChild<QTabWidget*>();
    for (const auto& [caption, name] : pages) {
        for (int page = 0; tabs != nullptr && page < tabs->count(); ++page) {
            if (tabs->tabText(page).remove('&') == caption) {
                tabs->setCurrentIndex(page);
                settle();
                save(dialog, name);
            }
        }
    }
}

TOrderForm* activeOrder(TMainForm& main) {
    for (TChildWindow* child : main.Children()) {
        if (child->Kind() == ChildKind::Order) {
            return dynamic_cast<TOrderForm*>(child);
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("docs/guide/images");
    QDir().mkpath(outputFolder);

    QTemporaryDir root;
    const std::string registryFile = root.path().toStdString() + "/registry.reg";
    qputenv("KORVENA_REGISTRY", QByteArray::fromStdString(registryFile));
    const std::optional<DemoSource> source =
        FindDemoSource(QCoreApplication::applicationDirPath().toStdString());
    if (!source) {
        std::cerr << "the demo catalog is not built\n";
        return 1;
    }
    const std::string demoFolder = root.path().toStdString() + "/demo";
    {
        Registry registry(registryFile);
        InstallDemo(registry, *source, demoFolder);
    }

    // The folder as any user reads it, not this machine's own.
    TFirstStartDlg firstStart("~/.local/share/korvena/demo");
    firstStart.show();
    settle();
    save(firstStart, "first-start");
    firstStart.close();

    ScriptedPrompter prompter;
    TKorvenaChildFactory children;
    TKorvenaApp app(prompter, {"korvena", "--nopresentation"}, root.path().toStdString() + "/bin", &children);
    app.ChooseConfigurationName = [](const std::vector<std::string>&, const std::string& initial) {
        return initial;
    };
    // The currency rates of the day come up once the main window is there: not for the pictures.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    });
    dismiss.start(20);
    if (!app.Start()) {
        std::cerr << "the program did not start on the demo installation\n";
        return 1;
    }
    TMainForm& main = *app.MainForm();
    main.resize(1000, 680);
    settle(1000);
    dismiss.stop();

    const QString orders = QString::fromStdString(app.Paths().OrdersDir);
    main.OpenFileList({orders + "/house.kfo370"});
    settle();
    TOrderForm* order = activeOrder(main);
    if (order == nullptr) {
        std::cerr << "the demo order did not open\n";
        return 1;
    }
    if (auto* window = qobject_cast<QMdiSubWindow*>(order->parentWidget())) {
        window->showMaximized();
    }
    order->ListView()->SelectIndex(0);
    settle();
    save(main, "order-window");

    withModal([&] { order->Item("EditPosItem")->trigger(); },
              [](QDialog& dialog) {
                  dialog.resize(dialog.sizeHint().expandedTo(QSize(980, 620)));
                  savePages(dialog, {{QString::fromUtf8("Основной комплект"), "fittings-main"},
                                     {QString::fromUtf8("Спецификация"), "fittings-items"},
                                     {QString::fromUtf8("Разбор"), "fittings-trace"}});
                  dialog.reject();
              });
    settle();

    withModal([&] { main.Item("PrintBut")->trigger(); },
              [](QDialog& dialog) {
                  save(dialog, "print");
                  dialog.reject();
              });
    settle();

    // The registry with the demo orders in it, as after their registration.
    main.CloseAll();
    const QDir orderFolder(orders);
    for (const QString& file : orderFolder.entryList({"*.kfo370"}, QDir::Files, QDir::Name)) {
        main.OpenFileList({orderFolder.filePath(file)});
        settle();
        if (TOrderForm* opened = activeOrder(main)) {
            opened->Register(false);
            opened->parentWidget()->close();
        }
    }
    main.OpenOrderList();
    settle(1000);
    for (TChildWindow* child : main.Children()) {
        if (child->Kind() == ChildKind::Registry) {
            if (auto* window = qobject_cast<QMdiSubWindow*>(child->Widget()->parentWidget())) {
                window->showMaximized();
            }
        }
    }
    settle();
    save(main, "registry");

    // What the program said on the way: a picture may show a window other than meant.
    for (const ScriptedPrompter::Record& record : prompter.records) {
        std::cerr << "message: " << record.text << "\n";
    }
    app.Finish();
    return failures == 0 ? 0 : 1;
}
