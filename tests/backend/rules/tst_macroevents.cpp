// SPDX-License-Identifier: GPL-3.0-or-later
#include "macroevents.h"
#include "macronames.h"

#include <QTest>
#include <QThread>

namespace {

// One key event after `ticks` periods of the recording timer.
struct Stroke
{
    // ticks counts timer periods before this stroke, and isDown picks press or release; usage and
    // name go to record unchanged.
    int ticks;
    bool isDown;
    int usage;
    QString name;
};

// Alternating press and release texts of A, so an odd count ends on a press. Sixty-one events
// reach the slot's byte limit, as the rows below use.
QStringList keys(int events)
{
    QStringList out;
    for (int i = 0; i < events; ++i)
        out << (i % 2 ? QStringLiteral("2,A") : QStringLiteral("1,A"));
    return out;
}

} // namespace

// Registering the list type lets QList<Stroke> be a QTest data column.
Q_DECLARE_METATYPE(QList<Stroke>)

class MacroEventsTest : public QObject
{
    Q_OBJECT

private slots:
    void record_data()
    {
        QTest::addColumn<bool>("withDelays");
        QTest::addColumn<QList<Stroke>>("strokes");
        QTest::addColumn<QStringList>("events");
        const QList<Stroke> aHeld{{3, true, 0x04, "A"}, {12, false, 0x04, "A"}};
        // The three ticks before the first key are dropped. The twelve between press and release
        // become "0,120", ten milliseconds per tick.
        QTest::newRow("pause recorded, ticks before the first key ignored")
            << true << aHeld << QStringList{"1,A", "0,120", "2,A"};
        QTest::newRow("pause left out") << false << aHeld << QStringList{"1,A", "2,A"};
        // With recordDelays on, a pause is recorded even when no tick came between the keys, as
        // "0,0".
        QTest::newRow("no pause between keys") << true << QList<Stroke>{{0, true, 0x04, "A"}, {0, true, 0x05, "B"}}
                                               << QStringList{"1,A", "0,0", "1,B"};
        // Usage 0xF0 records as types 3 and 4 instead of 1 and 2, and two ticks give 20 ms.
        QTest::newRow("mouse buttons") << true << QList<Stroke>{{0, true, 0xF0, "MS-L"}, {2, false, 0xF0, "MS-L"}}
                                       << QStringList{"3,MS-L", "0,20", "4,MS-L"};
    }
    void record()
    {
        QFETCH(bool, withDelays);
        QFETCH(QList<Stroke>, strokes);
        MacroEvents list;
        // The loaded "1,Z" is dropped by startRecording, which leaves the list empty.
        list.load({"1,Z"});
        list.setProperty("recordDelays", withDelays);
        list.startRecording();
        QVERIFY(list.recording());
        QCOMPARE(list.count(), 0);
        for (const Stroke &s : strokes) {
            for (int i = 0; i < s.ticks; ++i)
                list.tick();
            QVERIFY(list.record(s.isDown, s.usage, s.name));
        }
        list.stopRecording();
        QVERIFY(!list.recording());
        QTEST(list.stored(), "events");
    }

    // The pause counts whole 10-ms periods of the timer. A busy machine holds the event loop, so
    // the periods come late and merged; the pause must still be the time that passed.
    void pauseCountsTensOfMilliseconds_data()
    {
        QTest::addColumn<bool>("loopBlocked");
        QTest::addColumn<int>("atLeast");
        QTest::newRow("event loop running") << false << 10;
        QTest::newRow("event loop blocked") << true << 120;
    }
    void pauseCountsTensOfMilliseconds()
    {
        QFETCH(bool, loopBlocked);
        QFETCH(int, atLeast);
        MacroEvents list;
        list.setProperty("recordDelays", true);
        list.startRecording();
        list.record(true, 0x04, "A");
        if (loopBlocked)
            QThread::msleep(120);
        else
            QTest::qWait(100);
        list.record(false, 0x04, "A");
        // The second stored event is the pause "0,<ms>". It must be a whole number of tens and at
        // least the time waited, also when no timer period could run.
        const int ms = list.stored().value(1).section(',', 1).toInt();
        QVERIFY2(ms >= atLeast && ms < 200 && ms % 10 == 0, qPrintable(list.stored().join(' ')));
    }

    void recordingStopsAtTheLimit_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QStringList>("after");
        // 61 events encode to 126 bytes.
        QTest::newRow("limit reached") << keys(61) << 0 << keys(61);
        // The release would pass the limit, so only the press and its "0,0" pause are kept.
        QTest::newRow("last event that fits") << keys(60) << 0 << keys(60) + QStringList{"0,0", "1,A"};
        // A long pause takes four bytes more: 124 + 2 + 4 would not fit the mouse's 128.
        QTest::newRow("long pause would overflow the slot") << keys(60) << 200 << keys(60);
    }
    void recordingStopsAtTheLimit()
    {
        QFETCH(QStringList, before);
        QFETCH(int, ticks);
        QFETCH(QStringList, after);
        MacroEvents list;
        list.startRecording();
        for (const QString &e : before)
            list.record(e.startsWith('1'), 0x04, "A");
        QCOMPARE(list.stored(), before);
        // Pauses are switched on only after the earlier events, so those hold no pause rows and
        // fill the slot exactly as keys() gives them.
        list.setProperty("recordDelays", true);
        for (int i = 0; i < ticks; ++i)
            list.tick();
        list.record(true, 0x04, "A");
        list.record(false, 0x04, "A");
        QCOMPARE(list.stored(), after);
        // In every row the stored events stay within the mouse's 128 bytes.
        QVERIFY(list.encodedLength() <= 128);
    }

    void edits_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("after");
        const QStringList abc{"1,A", "0,50", "1,B", "2,B", "2,A"};
        // insertButton puts its press and release pair after the given row, also after the last
        // one.
        QTest::newRow("left key after a middle event") << abc << "MS-L" << 2
                                                       << QStringList{"1,A", "0,50", "1,B", "3,MS-L", "4,MS-L", "2,B", "2,A"};
        QTest::newRow("right key after the last") << abc << "MS-R" << 4
                                                  << QStringList{"1,A", "0,50", "1,B", "2,B", "2,A", "3,MS-R", "4,MS-R"};
        // insertKey puts its pair before the given row, but after it when the row is the last.
        QTest::newRow("key before a middle event") << abc << "C" << 1
                                                   << QStringList{"1,A", "1,C", "2,C", "0,50", "1,B", "2,B", "2,A"};
        QTest::newRow("key after the last") << abc << "C" << 4
                                            << QStringList{"1,A", "0,50", "1,B", "2,B", "2,A", "1,C", "2,C"};
        QTest::newRow("key into an empty list") << QStringList{} << "C" << -1 << QStringList{"1,C", "2,C"};
        // insertDelay adds a 50 ms pause at the row's index.
        QTest::newRow("delay before a middle event") << abc << "delay" << 2
                                                     << QStringList{"1,A", "0,50", "0,50", "1,B", "2,B", "2,A"};
        QTest::newRow("delete") << abc << "delete" << 1 << QStringList{"1,A", "1,B", "2,B", "2,A"};
        // At the limit no insert adds anything, whether a key, a button or a pause.
        QTest::newRow("no key at the limit") << keys(61) << "C" << 0 << keys(61);
        QTest::newRow("no mouse key at the limit") << keys(61) << "MS-M" << 0 << keys(61);
        QTest::newRow("no delay at the limit") << keys(61) << "delay" << 0 << keys(61);
    }
    void edits()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, op);
        QFETCH(int, row);
        MacroEvents list;
        list.load(before);
        if (op == "delay") {
            const int at = list.insertDelay(row);
            // insertDelay returns the row it used, or -1 when it added nothing.
            QCOMPARE(at, list.count() > before.size() ? row : -1);
        } else if (op == "delete") {
            QVERIFY(list.remove(row));
        } else if (op.startsWith("MS-")) {
            list.insertButton(row, op);
        } else {
            list.insertKey(row, op);
        }
        QTEST(list.stored(), "after");
    }

    void setDelay_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delay");
        const QStringList ab{"1,A", "0,50", "2,A"};
        // Values from 0 to 65535 are taken. Anything else, including trailing letters or an empty
        // text, leaves the old 50.
        QTest::newRow("new value") << ab << 1 << "250" << "0,250";
        QTest::newRow("zero") << ab << 1 << "0" << "0,0";
        QTest::newRow("upper end") << ab << 1 << "65535" << "0,65535";
        QTest::newRow("too large") << ab << 1 << "65536" << "0,50";
        QTest::newRow("negative") << ab << 1 << "-1" << "0,50";
        QTest::newRow("not a number") << ab << 1 << "5x" << "0,50";
        QTest::newRow("empty") << ab << 1 << "" << "0,50";
        // Row 0 is a key, so setDelay leaves it and the pause row untouched.
        QTest::newRow("key row keeps its key") << ab << 0 << "30" << "0,50";
        QStringList full = keys(61);
        full.insert(1, "0,50");
        // In a list already at 61 keys, 2000 ms is refused, since a long pause takes more bytes
        // than the slot has left.
        QTest::newRow("long pause would overflow the slot") << full << 1 << "2000" << "0,50";
    }
    void setDelay()
    {
        QFETCH(QStringList, before);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, delay);
        MacroEvents list;
        list.load(before);
        const bool changed = list.setDelay(row, text);
        // setDelay returns true just when the stored list changed, and it never changes the list's
        // length.
        QCOMPARE(changed, list.stored() != before);
        QCOMPARE(list.stored().value(before.indexOf("0,50")), delay);
        QCOMPARE(list.stored().size(), before.size());
    }

    void rolesShowTypeAndInfo()
    {
        MacroEvents list;
        // "1,," is a press of the comma key: everything after the first comma is the key's name.
        list.load({"1,A", "0,120", "4,MS-R", "1,,"});
        QCOMPARE(list.rowCount(), 4);
        const auto role = [&](int row, int r) { return list.data(list.index(row), r); };
        // A pause row has type 0 and the milliseconds as its info; key and button rows show their
        // name.
        QCOMPARE(role(1, MacroEvents::TypeRole).toInt(), 0);
        QCOMPARE(role(1, MacroEvents::InfoRole).toString(), QString("120"));
        QCOMPARE(role(2, MacroEvents::TypeRole).toInt(), 4);
        QCOMPARE(role(2, MacroEvents::InfoRole).toString(), QString("MS-R"));
        // The comma key keeps its name.
        QCOMPARE(role(3, MacroEvents::InfoRole).toString(), QString(","));
        QCOMPARE(list.roleNames().value(MacroEvents::TypeRole), QByteArray("type"));
        QCOMPARE(list.roleNames().value(MacroEvents::InfoRole), QByteArray("info"));
    }

    void rows_data()
    {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QStringList>("rows");
        // The placeholder is left out when it follows one macro, but kept when it comes first or
        // stands among more.
        QTest::newRow("placeholder beside one macro") << QVariantList{"Macro_0", "loaderfenwyk"} << QStringList{"Macro_0"};
        QTest::newRow("placeholder among more") << QVariantList{"a", "loaderfenwyk", "b"}
                                                << QStringList{"a", "loaderfenwyk", "b"};
        QTest::newRow("placeholder first") << QVariantList{"loaderfenwyk", "a"} << QStringList{"loaderfenwyk", "a"};
        QTest::newRow("order kept") << QVariantList{"z", "a"} << QStringList{"z", "a"};
    }
    void rows()
    {
        QFETCH(QVariantList, stored);
        QTEST(MacroNames::rows(stored), "rows");
    }

    void nextName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("next");
        QStringList hundred;
        for (int i = 0; i < 100; ++i)
            hundred << QString("m%1").arg(i);
        QTest::newRow("empty") << QStringList{} << "Macro_0";
        // nextName gives the lowest free Macro_n; "Macro_1x" does not take 1, so the gap at 1 is
        // filled.
        QTest::newRow("gap") << QStringList{"Macro_0", "Macro_2", "Macro_1x"} << "Macro_1";
        // With 100 names the list is full and no name comes back; with 99, none of the m-names
        // hold Macro_0, so it is free.
        QTest::newRow("full list") << hundred << "";
        hundred.removeLast();
        QTest::newRow("one left") << hundred << "Macro_0";
    }
    void nextName()
    {
        QFETCH(QStringList, names);
        QTEST(MacroNames::nextName(names), "next");
    }

    void canRename_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("taken");
        // True is expected only for "Jump": another row's name, the current name, a path and an
        // empty text all give false.
        QTest::newRow("free") << "Jump" << true;
        QTest::newRow("another row's") << "Macro_1" << false;
        QTest::newRow("unchanged") << "Macro_0" << false;
        QTest::newRow("path") << "../x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void canRename()
    {
        QFETCH(QString, newName);
        QTEST(MacroNames::canRename({"Macro_0", "Macro_1"}, "Macro_0", newName), "taken");
    }
};

QTEST_GUILESS_MAIN(MacroEventsTest)
#include "tst_macroevents.moc"
