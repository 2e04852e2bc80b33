// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../backend/viewfixture.h"
#include "clock.h"
#include "hidsetup.h"
#include "myqquickview.h"
#include "pointersettings.h"
#include "virtualmouse.h"
#include "widget.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QtQuickTest/quicktest.h>
#include <QQuickWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// A desktop that takes every pointer setting and keeps none.
class TakingPointerSettings : public PointerSettings
{
protected:
    bool setCursorSpeed(int) override { return true; }
    bool setDoubleClickTime(uint) override { return true; }
    bool setWheelScrollLines(uint) override { return true; }
};

// The real main window (Widget, myQQuickView, main.qml) on the virtual mouse, offscreen, in a
// temporary data root seeded with the shipped settings, recoil table and language files and the build's artwork. Device waits run in
// virtual time; QML timers and animations run in real time, so waits use QTRY_*.
class UiFixture
{
public:
    explicit UiFixture(const QString &model = QStringLiteral("553"),
                       const QString &language = QStringLiteral("English"))
    {
        seedShippedData(dir.path());
        QDir::setCurrent(dir.path());
        setGlobal(QStringLiteral("common/language"), language);
        QString why;
        if (!setup.setUp(Emulation::parse(model), dir.filePath(QStringLiteral("trace")), kApConfig, &why))
            qFatal("UiFixture: %s", qPrintable(why));
        WidgetLink link;
        link.io = setup.io();
        link.emulation = setup.emulation();
        link.virtualMouse = setup.virtualMouse();
        expectNoTrayOffscreen();
        window = std::make_unique<Widget>(link);
        // The window under test never writes to the desktop it runs on; a test of the pointer
        // settings gives the view its own recorder.
        view()->setPointerSettings(std::make_unique<TakingPointerSettings>());
    }

    ~UiFixture()
    {
        window.reset();
        QDir::setCurrent(previous);
    }

    // Connects the mouse and waits until the power-on lock has ended and the window is ready.
    bool start()
    {
        showAndConnect();
        return waitUntilReady();
    }

    // Shows the window and connects the mouse: the power-on lock begins.
    void showAndConnect()
    {
        window->showNormal();
        window->checkDevice();
    }

    bool waitUntilReady()
    {
        return QTest::qWaitFor([this] { return root() && root()->property("ready").toBool() && view()->isEnabled(); },
                               5000);
    }

    myQQuickView *view() const { return window->view(); }
    // The widget the documents are drawn on, which takes the input; null while hidden to the tray.
    QQuickWidget *scene() const { return view()->widget(); }
    VirtualMouse *mouse() const { return setup.virtualMouse(); }
    QQuickItem *root() const { return view()->rootObject(); }

    // Searches the visual tree: items made by a Repeater have no QObject parent.
    QQuickItem *item(const QString &objectName) const
    {
        QQuickItem *found = find(root(), objectName);
        if (!found)
            qFatal("UiFixture: no item named %s", qPrintable(objectName));
        return found;
    }

    // The dialogs are built the first time they open: nothing until then.
    QQuickItem *ifBuilt(const QString &objectName) const { return find(root(), objectName); }

    // Opens a page with the item that opens it, as a user would, and returns the page.
    QQuickItem *open(const QString &trigger, const QString &page)
    {
        click(item(trigger));
        return item(page);
    }

    static QQuickItem *find(QQuickItem *from, const QString &objectName)
    {
        if (from->objectName() == objectName)
            return from;
        for (QQuickItem *child : from->childItems()) {
            if (QQuickItem *found = find(child, objectName))
                return found;
        }
        return nullptr;
    }

    // Calls a root function with QVariant arguments and returns its result.
    QVariant call(const char *function, const QVariantList &args = {})
    {
        QVariant result;
        const QVariant a0 = args.value(0), a1 = args.value(1);
        bool ok = false;
        if (args.isEmpty())
            ok = QMetaObject::invokeMethod(root(), function, Q_RETURN_ARG(QVariant, result));
        else if (args.size() == 1)
            ok = QMetaObject::invokeMethod(root(), function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a0));
        else
            ok = QMetaObject::invokeMethod(root(), function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a0),
                                           Q_ARG(QVariant, a1));
        if (!ok)
            qWarning("UiFixture: root function %s failed", function);
        waitForMouse();
        return result;
    }

    // Positioners place their children when the window polishes, before a frame: on a busy machine an
    // item can be asked for its place before that, and a click would land where it used to be.
    QPoint scenePoint(QQuickItem *item, QPointF local) const
    {
        if (item->window() && !QQuickTest::qWaitForPolish(item->window()))
            qFatal("UiFixture: the window's layout never settled");
        return item->mapToScene(local).toPoint();
    }
    QPoint centre(QQuickItem *item) const
    {
        return scenePoint(item, QPointF(item->width() / 2, item->height() / 2));
    }

    // A click that starts an operation of the mouse returns once the operation has ended.
    void click(QQuickItem *item)
    {
        QTest::mouseClick(scene(), Qt::LeftButton, {}, centre(item));
        waitForMouse();
    }
    void click(QQuickItem *item, QPointF local)
    {
        QTest::mouseClick(scene(), Qt::LeftButton, {}, scenePoint(item, local));
        waitForMouse();
    }

    // Waits until the link worker has ended the operation it runs, and its follow-up has run.
    bool waitForMouse()
    {
        return QTest::qWaitFor([this] { return !view()->linkWorker()->isBusy(); }, 10000);
    }

    // Presses at `from`, moves in steps to `to` and releases there (scene coordinates).
    void drag(QPoint from, QPoint to, int steps = 4)
    {
        QTest::mousePress(scene(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(scene(), from + (to - from) * i / steps);
        QTest::mouseRelease(scene(), Qt::LeftButton, {}, to);
    }

    // Waits until no animation of the item's pop-up runs any more.
    static bool settled(QQuickItem *dropDown)
    {
        QQuickItem *popup = find(dropDown, QStringLiteral("popup"));
        return QTest::qWaitFor([popup] { return !popup->property("moving").toBool(); }, 2000);
    }

    // Commands the mouse received, as "code p1" pairs: "03 00".
    QStringList commands() const
    {
        QStringList sent;
        for (const VirtualCommand &command : mouse()->commands())
            sent << QString::fromLatin1(command.block.left(2).toHex(' ').toUpper());
        return sent;
    }

    // The commands with this code the mouse received, in order, each with its data phase.
    QList<VirtualCommand> sent(uchar code) const
    {
        QList<VirtualCommand> found;
        for (const VirtualCommand &command : mouse()->commands()) {
            if (uchar(command.block.at(0)) == code)
                found << command;
        }
        return found;
    }

    // Transfer lines of the wire trace without their time stamps: "set-feature 00 03 ...".
    QStringList wire() const { return traceLines(dir.filePath(QStringLiteral("trace"))); }
    // The same of any trace file, ospractl's included.
    static QStringList traceLines(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QStringList lines;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty() && !line.startsWith('#'))
                lines << QString::fromLatin1(line.mid(line.indexOf(' ') + 1));
        }
        return lines;
    }

    QVariant stored(const QString &file, const QString &key) const
    {
        return QSettings(dir.filePath(QStringLiteral("modules/setting/") + file), QSettings::IniFormat).value(key);
    }

    void store(const QString &file, const QString &key, const QVariant &value) const
    {
        QSettings(dir.filePath(QStringLiteral("modules/setting/") + file), QSettings::IniFormat).setValue(key, value);
    }

    // Bytes as the wire trace writes them: "0A 29 0A 00".
    static QString hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

    QTemporaryDir dir;
    std::unique_ptr<Widget> window;

private:
    void setGlobal(const QString &key, const QString &value)
    {
        QSettings settings(kApConfig, QSettings::IniFormat);
        settings.setValue(key, value);
    }

    static inline const QString kApConfig = QStringLiteral("./modules/setting/apConfig.bin");

    QString previous = QDir::currentPath();
    VirtualClock clock;
    ScopedClock installed{&clock};
    HidSetup setup;
};
