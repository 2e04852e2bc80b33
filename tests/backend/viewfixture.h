// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expectwarning.h"
#include "myqquickview.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

// A main window shows its tray icon as it is built; offscreen there is no tray, and Qt says so.
// Call before building one.
inline void expectNoTrayOffscreen()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QTest::ignoreMessage(QtWarningMsg,
                             "QObject::connect: No such signal QPlatformNativeInterface::systemTrayWindowChanged(QScreen*)");
}

// Fills the data root `root` as a fresh install has it: the build's shipped settings, profiles,
// recoil table and language files, copied, and its artwork, shared (it is only read).
inline void seedShippedData(const QString &root)
{
    for (const char *folder : {"setting", "i18n", "gun"}) {
        const QString from = QStringLiteral(OSPRA_MODULES_DIR "/") + QLatin1String(folder);
        const QString to = root + QStringLiteral("/modules/") + QLatin1String(folder);
        QDir().mkpath(to);
        for (const QString &name : QDir(from).entryList(QDir::Files))
            QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    }
    QFile::link(QStringLiteral(OSPRA_MODULES_DIR "/img"), root + QStringLiteral("/modules/img"));
}

// A data root in a temporary directory seeded with the shipped data, made the current directory for
// the fixture's life; `apConfig` replaces the shipped application settings.
struct DataRootFixture
{
    DataRootFixture()
    {
        seedShippedData(dir.path());
        QDir::setCurrent(dir.path());
    }
    explicit DataRootFixture(const QByteArray &apConfig)
        : DataRootFixture()
    {
        QFile file(dir.filePath(QStringLiteral("modules/setting/apConfig.bin")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(apConfig);
        file.close();
    }
    ~DataRootFixture() { QDir::setCurrent(previous); }

    QString previous = QDir::currentPath();
    QTemporaryDir dir;
};

// A root document that writes down every signal of the view it hears, named after what the window
// does on it and with its arguments, in its `log` property: "initUI();run();setProtectUI(0);".
inline void loadRecorderRoot(myQQuickView *view, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("recorder.qml"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(R"(import QtQuick
import io.github.ospra.view
Item {
    id: recorder
    width: 300; height: 200
    property string log: ""
    function note(name, args) { log += name + "(" + args.join(",") + ");" }
    Connections {
        target: UiView
        function onPagesWanted() { recorder.note("initUI", []) }
        function onRunWanted() { recorder.note("run", []) }
        function onBusyWanted(busyTime) { recorder.note("setProtectUI", [busyTime]) }
        function onActiveStageChanged() { recorder.note("setCurrentDPI", [UiView.activeStage + 1]) }
        function onKeyboardInput(isDown, usage) { recorder.note("detectKeyboard", [isDown, usage]) }
        function onMouseInput(isDown, code, x, y) { recorder.note("detectMouse", [isDown, code, x, y]) }
    }
}
)");
    file.close();
    view->setSource(QUrl::fromLocalFile(path));
}

inline QString rootLog(myQQuickView *view)
{
    return view->rootObject() ? view->rootObject()->property("log").toString() : QString();
}
