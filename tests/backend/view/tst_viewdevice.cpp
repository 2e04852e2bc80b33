// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakedesktoptool.h"
#include "linkfixture.h"
#include "myqquickview.h"
#include "viewfixture.h"

#include <QtTest>

namespace {

// Answers a profile-image read with bytes 0, 1, 2, ... and a stage query with stage 3.
class ImageFirmware : public VirtualFirmware
{
public:
    void command(const QByteArray &block, QByteArray &reply, QByteArray &input) override
    {
        VirtualFirmware::command(block, reply, input);
        if (uchar(block.at(0)) == 0x8C) {
            for (int i = 0; i < 128; ++i)
                input += char(i);
        }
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

    // The documents call the slots by name with variants; the 560 family's recoil matrices patch
    // the profile image 0 read at connection and send it back whole.
    void slotsReachTheMouseByName()
    {
        DataRootFixture data("[mouse]\nprofileNo=0\n");
        LinkFixture link(model560());
        link.mouse.setFirmware(std::make_unique<ImageFirmware>());
        myQQuickView view;
        view.setDevice(&link.hid);
        link.hid.setView(&view);
        link.setCaps(QStringLiteral("560"), true);

        QVERIFY(QMetaObject::invokeMethod(&view, "mouseReadProfile", Q_ARG(uint, 0)));
        QVariantList assignments;
        for (int p = 0; p < 16; ++p)
            assignments << (p == 5 ? 8 : 0) << 0 << (p == 5 ? 2 : 0xF0) << 0;
        QVERIFY(QMetaObject::invokeMethod(&view, "mouseSendKeyMatrix", Q_ARG(QVariantList, assignments),
                                          Q_ARG(QVariantList, (QVariantList{10, 20, 30}))));
        QCOMPARE(heads(link.mouse), (QStringList{"8C 00 00", "0C 00 80", "0D 01 80", "0D 02 80", "0D 03 80",
                                                 "0D 04 80", "02 01 00"}));
        QByteArray image0;
        for (int i = 0; i < 128; ++i)
            image0 += char(i == 2 ? 0x0F : i);
        QCOMPARE(link.mouse.commands().at(1).data, image0);
        // Sent, not stored: the key panel stores what it changed itself.
        QCOMPARE(view.mouseGetKeydefine(5, false), (QVariantList{"5", "0", "1", "0"}));

        QVariant stage;
        QVERIFY(QMetaObject::invokeMethod(&view, "mouseGetCurrentDPI", Q_RETURN_ARG(QVariant, stage)));
        QCOMPARE(stage, QVariant(3));

        link.mouse.clearCommands();
        QVariant accepted;
        QTest::ignoreMessage(QtWarningMsg, "macro slot 12 does not exist on the mouse; nothing sent");
        QVERIFY(QMetaObject::invokeMethod(&view, "mouseSendMacroData", Q_RETURN_ARG(QVariant, accepted),
                                          Q_ARG(QVariantList, (QVariantList{0, 1, 1, 4, 0, 0})), Q_ARG(QVariant, 12)));
        // The mouse has no slot 12: nothing is sent, and the caller is told.
        QCOMPARE(accepted, QVariant(false));
        QVERIFY(link.mouse.commands().isEmpty());
    }

    void macrosEncodeInTheLanguageOfTheKeyNames()
    {
        DataRootFixture data("[mouse]\nprofileNo=0\n");
        LinkFixture link;
        myQQuickView view;
        view.setDevice(&link.hid);
        QDir().mkpath(QStringLiteral("modules/i18n"));
        QFile language(QStringLiteral("modules/i18n/kk.ini"));
        QVERIFY(language.open(QIODevice::WriteOnly));
        language.write("[keyCode]\ntotal=133\n");
        for (int i = 0; i < 133; ++i)
            language.write(QStringLiteral("%1=k%1\n").arg(i).toUtf8());
        language.close();
        QCOMPARE(view.getLangStrings(QStringLiteral("keyCode"), QStringLiteral("kk")).value(1), QStringLiteral("k1"));
        QCOMPARE(view.encodeMacro({"1,k1", "0,30", "2,k1"}, 1), (QVariantList{0, 1, 3, 5, 0x81, 5, 0, 0}));
        QCOMPARE(view.macroEncodedLength({"1,k1", "0,30", "2,k1"}), 8);
    }

    void withoutALinkGettersAnswerTheirDefaults()
    {
        DataRootFixture data("[mouse]\nprofileNo=0\n");
        myQQuickView view;
        QTest::ignoreMessage(QtWarningMsg, "mouseGetCurrentDPI without a device link");
        QCOMPARE(view.mouseGetCurrentDPI(), QVariant(0));
        QTest::ignoreMessage(QtWarningMsg, "GetKeyboardoption without a device link");
        QCOMPARE(view.GetKeyboardoption(), (QVariantList{0, 0, 0, 0}));
    }

    // The page's pointer settings reach a desktop whose settings are known; on another nothing is
    // written and one notice says so for the three settings a profile switch sends together.
    void pointerSlotsReachTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("notices");
        QTest::newRow("GNOME") << QByteArray("GNOME") << "set org.gnome.desktop.peripherals.mouse double-click 200" << 0;
        QTest::newRow("XFCE") << QByteArray("XFCE") << "" << 1;
    }
    void pointerSlotsReachTheDesktop()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(QString, written);
        QFETCH(int, notices);
        DataRootFixture data("[mouse]\nprofileNo=0\n");
        FakeDesktopTool gsettings(QStringLiteral("gsettings"), gnomeGsettings());
        const QByteArray previous = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        const auto restore = qScopeGuard([&] { qputenv("XDG_CURRENT_DESKTOP", previous); });
        myQQuickView view;
        QSignalSpy noticed(&view, &myQQuickView::noticeRequested);
        QVERIFY(QMetaObject::invokeMethod(&view, "mouseSetCursorSpeed", Q_ARG(uint, 5)));
        QVERIFY(QMetaObject::invokeMethod(&view, "mouseSetDoubleClickSpeed", Q_ARG(uint, 10)));
        QVERIFY(QMetaObject::invokeMethod(&view, "mouseSetVerticalScrollLines", Q_ARG(uint, 3)));
        QCOMPARE(gsettings.calls().contains(written), !written.isEmpty());
        if (written.isEmpty())
            QCOMPARE(gsettings.calls(), QStringList());
        // The notice comes once the page's action is over; a second action gets its own.
        QCOMPARE(noticed.size(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(noticed.size(), notices);
        if (notices) {
            QVERIFY2(noticed.first().first().toString().contains(QLatin1String("this desktop (XFCE) are not supported")),
                     qPrintable(noticed.first().first().toString()));
            QVERIFY(QMetaObject::invokeMethod(&view, "mouseSetCursorSpeed", Q_ARG(uint, 4)));
            QCoreApplication::processEvents();
            QCOMPARE(noticed.size(), 2);
        }
        QVERIFY(QMetaObject::invokeMethod(&view, "openUpdateExe"));
    }
};

QTEST_MAIN(TstViewDevice)
#include "tst_viewdevice.moc"
