#pragma once

#include "myqquickview.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>

// A data root in a temporary directory, made the current directory for the fixture's life.
struct DataRootFixture
{
    explicit DataRootFixture(const QByteArray &apConfig)
    {
        QDir(dir.path()).mkpath(QStringLiteral("modules/setting"));
        QFile file(dir.filePath(QStringLiteral("modules/setting/apConfig.bin")));
        file.open(QIODevice::WriteOnly);
        file.write(apConfig);
        file.close();
        QDir::setCurrent(dir.path());
    }
    ~DataRootFixture() { QDir::setCurrent(previous); }

    QString previous = QDir::currentPath();
    QTemporaryDir dir;
};

// A root document that writes down every root function the backend calls, with its arguments, in
// its `log` property: "initUI();run();setProtectUI(0);".
inline void loadRecorderRoot(myQQuickView *view, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("recorder.qml"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(R"(import QtQuick
Item {
    width: 300; height: 200
    property string log: ""
    function note(name, args) { log += name + "(" + args.join(",") + ");" }
    function initUI() { note("initUI", []) }
    function run() { note("run", []) }
    function setProtectUI(busyTime) { note("setProtectUI", [busyTime]) }
    function setCurrentDPI(dpiValue) { note("setCurrentDPI", [dpiValue]) }
    function detectKeyboard(isDown, usage) { note("detectKeyboard", [isDown, usage]) }
    function detectMouse(isDown, code, x, y) { note("detectMouse", [isDown, code, x, y]) }
}
)");
    file.close();
    view->setSource(QUrl::fromLocalFile(path));
}

inline QString rootLog(myQQuickView *view)
{
    return view->rootObject() ? view->rootObject()->property("log").toString() : QString();
}
