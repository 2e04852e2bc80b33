// SPDX-License-Identifier: GPL-3.0-or-later
#include "buildinfo.h"
#include "datapaths.h"
#include "dataroot.h"
#include "hidsetup.h"
#include "logrules.h"
#include "myqquickview.h"
#include "quitsignals.h"
#include "runtimedirectory.h"
#include "singleinstance.h"
#include "startupreport.h"
#include "devicemonitor.h"
#include "fontfallback.h"
#include "inputhookmanager.h"
#include "x11preference.h"
#include "widget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <cstdio>

namespace {

// The exit statuses ospra shares with ospractl.
enum Status { Done = 0, NotDone = 1, WrongCommandLine = 2, AlreadyRunning = 3 };

void say(const QString &message)
{
    std::fprintf(stderr, "ospra: %s\n", qPrintable(message));
}

int fail(const QString &message, Status status = NotDone)
{
    say(message);
    return status;
}

struct CommandLine
{
    CommandLine()
    {
        parser.setApplicationDescription(QStringLiteral("Configuration utility for the BRENTAL OSPRA MOUSE Q880"));
        // -platform and the like are named as the options they look like, not as a string of letters.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version, verbose, dataDir, emulate, trace, hidden, reportStartup});
    }

    // The usage line names the program as users type it, not as it was started.
    QString helpText() const
    {
        QString text = parser.helpText();
        return text.replace(0, text.indexOf(QLatin1String(" [options]")), QStringLiteral("Usage: ospra"));
    }

    QCommandLineParser parser;
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays help on commandline options.")};
    const QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Displays version information.")};
    const QCommandLineOption verbose{{QStringLiteral("v"), QStringLiteral("verbose")},
                                     QStringLiteral("Also print the debug lines of every step.")};
    const QCommandLineOption dataDir{QStringLiteral("data-dir"), QStringLiteral("Keep the settings in DIR."),
                                     QStringLiteral("DIR")};
    const QCommandLineOption emulate{QStringLiteral("emulate"),
                                     QStringLiteral("Run on a virtual mouse: 553|560[,encoded][,report=64][,fault=KIND[@N]]."),
                                     QStringLiteral("MODEL")};
    const QCommandLineOption trace{QStringLiteral("trace"), QStringLiteral("Write every HID transfer to FILE (- for stdout)."),
                                   QStringLiteral("FILE")};
    const QCommandLineOption reportStartup{
        QStringLiteral("report-startup"),
        QStringLiteral("Print when the window was first drawn, and drawn ready (ospra-startup-bench).")};
    const QCommandLineOption hidden{
        QStringLiteral("hidden"), QStringLiteral("Start in the tray with the window hidden; a click on the tray icon shows it.")};
};

} // namespace

int main(int argc, char *argv[])
{
    // The command line is read before the window system is reached: --help, --version and a wrong
    // option need no display. Qt's own options (-platform, -style, ...) are not taken; its
    // environment variables are.
    CommandLine line;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser &parser = line.parser;
    if (!parser.parse(arguments))
        return fail(parser.errorText() + QStringLiteral(" (see ospra --help)"), WrongCommandLine);
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1' (see ospra --help)").arg(parser.positionalArguments().first()),
                    WrongCommandLine);
    if (parser.isSet(line.help) || parser.isSet(line.version)) {
        const QString text = parser.isSet(line.help) ? line.helpText() : QStringLiteral("ospra " OSPRA_VERSION "\n");
        std::fputs(qPrintable(text), stdout);
        return Done;
    }
    LogRules::apply(parser.isSet(line.verbose) ? LogRules::Level::Verbose : LogRules::Level::Normal);

    // The software renderer works on every display, Xvfb and the offscreen platform included.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    preferX11Platform();
    int applicationArgc = 1;
    QApplication app(applicationArgc, argv);
    installFontFallback();
    QApplication::setApplicationName(QStringLiteral("ospra"));
    QApplication::setApplicationVersion(QStringLiteral(OSPRA_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    // The menu entry's id: a task bar matches the window to it, and it is the Wayland app id.
    QApplication::setDesktopFileName(QStringLiteral(OSPRA_APP_ID));

    std::optional<Emulation> emulation;
    QString why;
    if (parser.isSet(line.emulate)) {
        emulation = Emulation::parse(parser.value(line.emulate), &why);
        if (!emulation)
            return fail(why, WrongCommandLine);
    }

    const QString runtime = privateRuntimeDirectory(&why);
    if (runtime.isEmpty())
        return fail(why);
    // The instance belongs to the data it works on: another copy or install of the program on the
    // same data would overwrite this one's files.
    SingleInstance instance(SingleInstance::idFor(DataRoot::resolve(QApplication::applicationDirPath(),
                                                                    parser.value(line.dataDir))),
                            runtime);
    if (instance.isRunning()) {
        // The running one shows its window; say so, or a start from a terminal looks like it failed.
        if (instance.sendMessage(QString(), 5000))
            std::fprintf(stderr, "ospra: already running; its window was brought to the front\n");
        else
            std::fprintf(stderr, "ospra: already running, but it did not answer\n");
        return AlreadyRunning;
    }

    const QString root = DataRoot::enter(QApplication::applicationDirPath(), parser.value(line.dataDir), &why);
    if (root.isEmpty())
        return fail(why);
    // Told once the window is there to show it.
    const QString startProblem = why;
    if (!why.isEmpty())
        say(why);
    if (!DataRoot::settleLanguage(root))
        say(QStringLiteral("the system's language could not be stored in '%1'").arg(root));

    HidSetup setup;
    if (!setup.setUp(emulation, parser.value(line.trace), DataPaths::deviceTable(), &why))
        return fail(why);

    WidgetLink link;
    link.io = setup.io();
    link.emulation = setup.emulation();
    link.virtualMouse = setup.virtualMouse();
    link.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    // The virtual mouse is this process's own; a real one may be in use by ospractl.
    if (!link.virtualMouse)
        link.deviceLockDirectory = runtime;
    Widget window(link);
    if (!startProblem.isEmpty())
        window.showNotice(startProblem);
    QObject::connect(&instance, &SingleInstance::messageReceived, &window, &Widget::receiveMessage);

    DeviceMonitor monitor;
    QObject::connect(&monitor, &DeviceMonitor::deviceChanged, &window, &Widget::deviceChanged);
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &window, &Widget::exitSYS);

    // Declared after the window so that it goes first: capture ends before the window does.
    InputHookManager hooks(false);
    window.attachHooks(hooks);

    if (parser.isSet(line.reportStartup))
        new StartupReport(&window);
    // Without a tray nothing could bring a hidden window back: it shows.
    if (!parser.isSet(line.hidden) || !link.trayAvailable)
        window.showNormal();
    window.checkDevice();
    return app.exec();
}
