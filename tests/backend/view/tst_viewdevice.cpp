// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakedesktoptool.h"
#include "linkfixture.h"
#include "myqquickview.h"
#include "pointersteps.h"
#include "systemarea.h"
#include "viewfixture.h"

#include <QtTest>

namespace {

// Answers a stage query with stage 3.
class StageFirmware : public VirtualFirmware
{
public:
    void command(const QByteArray &block, QByteArray &reply, QByteArray &input) override
    {
        VirtualFirmware::command(block, reply, input);
        if (uchar(block.at(0)) == 0x84) {
            reply[2] = 3;
            seal(reply);
        }
    }
};

QStringList heads(const VirtualMouse &mouse)
{
    QStringList list;
    for (const VirtualCommand &c : mouse.commands())
        list << QString::fromLatin1(c.block.left(3).toHex(' ').toUpper());
    return list;
}

VirtualMouseModel model560()
{
    VirtualMouseModel model;
    model.family = QStringLiteral("560");
    return model;
}

} // namespace

class TstViewDevice : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void initTestCase()
    {
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    }

    // A mouse brought up: the pages are asked for and then show the stage the mouse says it is on;
    // the documents call the slots by name with variants.
    void slotsReachTheMouseByName()
    {
        DataRootFixture data("[mouse]\nprofileNo=0\n");
        LinkFixture link(model560());
        link.mouse.setFirmware(std::make_unique<StageFirmware>());
        myQQuickView view;
        view.setDevice(&link.hid);
        link.hid.setView(&view);
        link.setCaps(QStringLiteral("560"), true);
        QSignalSpy stageShown(&view, &myQQuickView::activeStageChanged);
        QSignalSpy pagesWanted(&view, &myQQuickView::pagesWanted);

        view.initUI();
        QTRY_COMPARE(stageShown.count(), 1);
        QCOMPARE(pagesWanted.count(), 1);
        QCOMPARE(view.activeStage(), 2);
        QCOMPARE(heads(link.mouse).last(), QStringLiteral("84 01 00"));

        view.data().store.setDataList(QStringLiteral("mouseKeyMatrix/5"), {8, 0, 2, 0});
        QVariantList assignment;
        QVERIFY(QMetaObject::invokeMethod(&view, "mouseGetKeydefine", Q_RETURN_ARG(QVariantList, assignment),
                                          Q_ARG(QVariant, 5), Q_ARG(bool, false)));
        QCOMPARE(assignment, (QVariantList{"8", "0", "2", "0"}));
    }

    // Reading a language table changes nothing; the language the pages use gives the link its
    // stage notices and the macros their key names, also a link set after it was chosen.
    void languageReachesTheLinkWhenUsed()
    {
        DataRootFixture data("[mouse]\nprofileNo=0\n");
        QDir().mkpath(QStringLiteral("modules/i18n"));
        QFile language(QStringLiteral("modules/i18n/kk.ini"));
        QVERIFY(language.open(QIODevice::WriteOnly));
        language.write("[other]\ntotal=2\n0=s1\n1=s2\n[keyCode]\ntotal=133\n");
        for (int i = 0; i < 133; ++i)
            language.write(QStringLiteral("%1=k%1\n").arg(i).toUtf8());
        language.close();
        LinkFixture link;
        myQQuickView view;
        view.setDevice(&link.hid);
        link.hid.setView(&view);
        QVERIFY(view.data().macros.createMacroIni(QStringLiteral("m"), 0));
        QVERIFY(view.data().macros.saveMacroIni(QStringLiteral("m"), {"1,k1", "0,30", "2,k1"}, 1));
        const QString notice = link.hid.stageNotice(1);
        QCOMPARE(view.getLangStrings(QStringLiteral("other"), QStringLiteral("kk")), (QStringList{"s1", "s2"}));
        QCOMPARE(view.getLangStrings(QStringLiteral("keyCode"), QStringLiteral("kk")).value(1), QStringLiteral("k1"));
        QCOMPARE(link.hid.stageNotice(1), notice);

        view.setDevice(nullptr);
        view.useLanguage(QStringLiteral("kk"));
        view.setDevice(&link.hid);
        QCOMPARE(link.hid.stageNotice(1), QStringLiteral("s1"));
        QCOMPARE(link.hid.stageNotice(2), QStringLiteral("s2"));
        QVERIFY(view.saveMacro(0, QStringLiteral("m")));
        QTRY_VERIFY(!view.linkWorker()->isBusy());
        QVERIFY(!link.mouse.commands().isEmpty());
        // Key 1 pressed, 30 ms, key 1 released: the key name is that of the language.
        QVERIFY(link.mouse.commands().last().data.startsWith(QByteArray::fromHex("0001030581050000")));
        link.hid.setView(nullptr);
    }

    void withoutALinkGettersAnswerTheirDefaults()
    {
        DataRootFixture data("[mouse]\nprofileNo=0\n");
        myQQuickView view;
        QTest::ignoreMessage(QtWarningMsg, "mouseGetKeydefine without a device link");
        QCOMPARE(view.mouseGetKeydefine(0, false), QVariantList());
    }

    // The page's pointer settings reach a desktop whose settings are known; on another nothing is
    // written and one notice says so for the settings of one action.
    void pointerSettingsReachTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("notices");
        QTest::newRow("GNOME") << QByteArray("GNOME") << "set org.gnome.desktop.peripherals.mouse double-click 200" << 0;
        QTest::newRow("XFCE") << QByteArray("XFCE") << "" << 1;
    }
    void pointerSettingsReachTheDesktop()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(QString, written);
        QFETCH(int, notices);
        DataRootFixture data("[mouse]\nprofileNo=0\n");
        FakeDesktopTool gsettings(QStringLiteral("gsettings"), gnomeGsettings());
        const QByteArray previous = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        const auto restore = qScopeGuard([&] { qputenv("XDG_CURRENT_DESKTOP", previous); });
        LinkFixture link;
        myQQuickView view;
        view.setDevice(&link.hid);
        SystemArea system;
        system.setView(&view);
        QSignalSpy noticed(&view, &myQQuickView::noticeRequested);
        // Two saves of one step of the person, run one after the other.
        QVERIFY(system.takeFactoryValues());
        QVERIFY(system.setDoubleClickSpeed(PointerSteps::kMaxPosition));
        QTRY_VERIFY(!view.linkWorker()->isBusy());
        QCOMPARE(gsettings.calls().contains(written), !written.isEmpty());
        if (written.isEmpty())
            QCOMPARE(gsettings.calls(), QStringList());
        // The notice comes once the page's action is over; a second action gets its own.
        QCoreApplication::processEvents();
        QCOMPARE(noticed.size(), notices);
        if (notices) {
            QVERIFY2(noticed.first().first().toString().contains(QLatin1String("this desktop (XFCE) are not supported")),
                     qPrintable(noticed.first().first().toString()));
            QVERIFY(system.setPointerSpeed(PointerSteps::kMinPosition));
            QTRY_COMPARE(noticed.size(), 2);
        }
    }
};

QTEST_MAIN(TstViewDevice)
#include "tst_viewdevice.moc"
