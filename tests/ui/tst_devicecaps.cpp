// SPDX-License-Identifier: GPL-3.0-or-later
#include "../cli/ospractlrun.h"
#include "describedmouse.h"
#include "dpiarea.h"
#include "uifixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// The command codes the mouse received, in order: "81 01 8C ...".
QString codes(const UiFixture &f)
{
    QStringList list;
    for (const QString &command : f.commands())
        list << command.left(2);
    return list.join(QLatin1Char(' '));
}

// The caps under the names the pages and ospractl read them by.
QJsonObject capsJson(const DeviceCaps &caps)
{
    return {{"icType", caps.icType},         {"isEncoded", caps.isEncoded},   {"reportLength", caps.reportLength},
            {"isGun", caps.isGun},           {"isColorful", caps.isColorful}, {"is55328", caps.is55328},
            {"sensorType", caps.sensorType}, {"keyCount", caps.keyCount},    {"minDpi", caps.minDpi},
            {"maxDpi", caps.maxDpi},         {"dpiStep", caps.dpiStep}};
}

} // namespace

class TstDeviceCaps : public QObject
{
    Q_OBJECT

private slots:
    // The emulated mouse is the mouse, whatever family the description names: its family decides
    // the commands from the first one on, pages included.
    void emulatedFamilyRulesTheConnectSequence_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("describedFamily");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<uint>("images");  // what the family's driver loads from a recoil mouse
        // 560: the listener's option bit, profile images 0 ... 4 (recoil mouse), the page's
        // current-profile query, then the stage.
        const QString f560 = QStringLiteral("81 01 8C 8C 8C 8C 8C 82 84");
        QTest::newRow("560 on the shipped description") << "560" << "553" << f560 << 5u;
        QTest::newRow("560 described as 560") << "560" << "560" << f560 << 5u;
        QTest::newRow("553 described as 560") << "553" << "560" << "83 03 8B" << 0u;
    }
    void emulatedFamilyRulesTheConnectSequence()
    {
        QFETCH(QString, model);
        QFETCH(QString, describedFamily);
        QFETCH(QString, expected);
        QFETCH(uint, images);
        DescribedMouse::Values described;
        described.family = describedFamily;
        const DescribedMouse mouse(described);
        UiFixture f(model);
        QVERIFY(f.start());
        QCOMPARE(codes(f), expected);
        QCOMPARE(f.view()->deviceCaps().icType, model);
        QCOMPARE(f.view()->profileImagesToLoad(), images);
    }

    // One value, made by the device check from the description, is what the facade, the
    // operations' driver, the pages and ospractl see; another description reaches none of them
    // until the next check, and the settings' former description keys none ever.
    void oneCapsValueReachesEveryReader()
    {
        DescribedMouse::Values described;
        described.keys = 7;
        described.dpiMin = 400;
        described.dpiMax = 3200;
        described.dpiStep = 100;
        std::optional<DescribedMouse> mouse(std::in_place, described);
        UiFixture f(QStringLiteral("560"));
        f.store(QStringLiteral("apConfig.bin"), QStringLiteral("mouse/isGun"), false);
        f.store(QStringLiteral("apConfig.bin"), QStringLiteral("mouse/keyCount"), 5);
        QSignalSpy changed(f.view(), &myQQuickView::deviceCapsChanged);
        QVERIFY(f.start());
        QCOMPARE(changed.size(), 1);

        const DeviceCaps caps = f.view()->deviceCaps();
        QCOMPARE(caps.icType, QStringLiteral("560"));
        QVERIFY(caps.isGun);
        QCOMPARE(caps.keyCount, 7);
        QCOMPARE(caps.minDpi, 400);
        QCOMPARE(caps.maxDpi, 3200);
        QCOMPARE(caps.dpiStep, 100);
        QCOMPARE(f.view()->property("deviceCaps").value<DeviceCaps>(), caps);
        QCOMPARE(f.view()->device()->deviceCaps(), caps);
        // The 560 driver on a recoil mouse: all five images.
        QCOMPARE(f.view()->profileImagesToLoad(), 5u);
        QVERIFY(f.root()->property("isGun").toBool());
        QCOMPARE(f.item(QStringLiteral("keyMatrix"))->property("keyCount").toInt(), 7);
        const DpiArea *dpi = f.item(QStringLiteral("dpiSetting"))->findChild<DpiArea *>();
        QCOMPARE((QList<int>{dpi->minDpi(), dpi->maxDpi(), dpi->dpiStep()}), (QList<int>{400, 3200, 100}));

        const OspractlRun devices = runOspractl({"--emulate", "560", "--json", "devices"}, f.dir.path());
        QCOMPARE(devices.status, 0);
        QCOMPARE(QJsonDocument::fromJson(devices.out.toUtf8()).object().value(QStringLiteral("caps")).toObject(),
                 capsJson(caps));

        described.recoil = false;
        mouse.emplace(described);
        f.mouse()->clearCommands();
        QMetaObject::invokeMethod(f.item(QStringLiteral("reportRateList")), "valueChange", Q_ARG(int, 2));
        QVERIFY(f.waitForMouse());
        QCOMPARE(f.commands(), QStringList{QStringLiteral("03 01")});  // 560 family, recoil mouse: profile 1 only
        QCOMPARE(f.view()->deviceCaps(), caps);
        QVERIFY(f.root()->property("isGun").toBool());
        QCOMPARE(changed.size(), 1);

        // The next check takes the new description; the emulated family still stands.
        f.window->checkDevice();
        QCOMPARE(changed.size(), 2);
        QVERIFY(!f.view()->deviceCaps().isGun);
        QCOMPARE(f.view()->deviceCaps().icType, QStringLiteral("560"));
        QVERIFY(!f.root()->property("isGun").toBool());
        QCOMPARE(f.view()->profileImagesToLoad(), 2u);
    }
};

QTEST_MAIN(TstDeviceCaps)
#include "tst_devicecaps.moc"
