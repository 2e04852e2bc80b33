// SPDX-License-Identifier: GPL-3.0-or-later
#include "keynames.h"

#include <QSet>
#include <QTest>

class TstKeyNames : public QObject
{
    Q_OBJECT

private slots:
    // Each row must round-trip: usageOf gives the usage and nameOf gives the name back, for
    // non-ASCII names such as the right arrow and for usages next to gaps.
    void lookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("usage");
        QTest::newRow("first letter") << "A" << 0x04;
        QTest::newRow("digit zero after nine") << "0" << 0x27;
        // nameOf(0x32) also returns a backslash, but usageOf resolves the name to 0x31 only.
        QTest::newRow("backslash is 0x31") << "\\" << 0x31;
        QTest::newRow("right arrow") << QStringLiteral("\u25BA") << 0x4F;
        QTest::newRow("keypad enter") << "KPEnter" << 0x58;
        QTest::newRow("gap before 0x85") << "Keypad" << 0x85;
        QTest::newRow("right gui") << "RWin" << 0xE7;
        QTest::newRow("mouse button 5") << "MS-B5" << 0xF4;
    }
    void lookups()
    {
        QFETCH(QString, name);
        QFETCH(int, usage);
        QCOMPARE(KeyNames::usageOf(name), usage);
        QCOMPARE(KeyNames::nameOf(usage), name);
    }

    // Unknown names, the empty name and usages without an entry (0x74, 0x86, 0) give 0 or an empty
    // string.
    void unknownsGiveNothing()
    {
        QCOMPARE(KeyNames::usageOf(QStringLiteral("Hyper")), 0);
        QCOMPARE(KeyNames::usageOf(QString()), 0);
        QCOMPARE(KeyNames::nameOf(0x74), QString());
        QCOMPARE(KeyNames::nameOf(0x86), QString());
        QCOMPARE(KeyNames::nameOf(0), QString());
        QCOMPARE(KeyNames::nameOf(0x32), QStringLiteral("\\"));
    }

    // The language table replaces names by position, so positions must be dense, ascending and unique.
    void listsAreParallelAndOrdered()
    {
        const QVariantList usages = KeyNames::usageList();
        const QStringList names = KeyNames::nameList();
        QCOMPARE(usages.size(), KeyNames::count());
        QCOMPARE(names.size(), usages.size());
        // Strictly rising usages also rule out duplicates, and the failure message names the entry
        // that broke the order.
        for (int i = 1; i < usages.size(); ++i)
            QVERIFY2(usages[i].toInt() > usages[i - 1].toInt(), qPrintable(names[i]));
        QVERIFY(!names.contains(QString()));
        // Indices outside 0 ... count() - 1 give 0 or an empty name.
        QCOMPARE(KeyNames::usageAt(-1), 0);
        QCOMPARE(KeyNames::nameAt(KeyNames::count()), QString());
    }
};

// Needs only a core application, with no GUI.
QTEST_GUILESS_MAIN(TstKeyNames)
#include "tst_keynames.moc"
