// SPDX-License-Identifier: GPL-3.0-or-later
#include "hookprocedure.h"
#include "keytranslator.h"

#include <QTest>
#include <linux/input-event-codes.h>

// Keys as the display reports them (evdev codes), through the translation and the key tables, to
// the usages the mouse stores.
namespace {

// Reported usages in order: positive for a press, negative for a release.
QList<int> usages;

// The user pointer is ignored, since nullptr is passed when the callback is registered.
void recordKey(uchar usage, uchar isDown, void *)
{
    usages << (isDown ? int(usage) : -int(usage));
}

// Presses `keys` in order, then releases them in reverse order.
QList<int> pressAndRelease(const QList<int> &keys)
{
    // A fresh procedure and translator are used for each call, so held-key state never leaks
    // between rows.
    HookProcedure procedure(false);
    procedure.setKeyboardCallback(recordKey, nullptr);
    KeyTranslator translator;
    usages.clear();
    // Keys the translator returns nothing for are skipped. Releasing in reverse order nests
    // modifiers, so {LEFTALT, SYSRQ} gives E2, 46, -46, -E2.
    for (int key : keys) {
        if (const auto event = translator.translate(uint(key), true))
            procedure.keyboardEvent(*event);
    }
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        if (const auto event = translator.translate(uint(*key), false))
            procedure.keyboardEvent(*event);
    }
    return usages;
}

} // namespace

class KeyTranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void keysGiveTheirUsages_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("A") << QList<int>{KEY_A} << QList<int>{0x04, -0x04};
        QTest::newRow("Escape") << QList<int>{KEY_ESC} << QList<int>{0x29, -0x29};
        QTest::newRow("right shift") << QList<int>{KEY_RIGHTSHIFT} << QList<int>{0xE5, -0xE5};
        QTest::newRow("right ctrl") << QList<int>{KEY_RIGHTCTRL} << QList<int>{0xE4, -0xE4};
        QTest::newRow("right alt") << QList<int>{KEY_RIGHTALT} << QList<int>{0xE6, -0xE6};
        QTest::newRow("keypad enter") << QList<int>{KEY_KPENTER} << QList<int>{0x58, -0x58};
        QTest::newRow("enter") << QList<int>{KEY_ENTER} << QList<int>{0x28, -0x28};
        QTest::newRow("num lock") << QList<int>{KEY_NUMLOCK} << QList<int>{0x53, -0x53};
        QTest::newRow("pause") << QList<int>{KEY_PAUSE} << QList<int>{0x48, -0x48};
        QTest::newRow("scroll lock") << QList<int>{KEY_SCROLLLOCK} << QList<int>{0x47, -0x47};
        QTest::newRow("print screen") << QList<int>{KEY_SYSRQ} << QList<int>{0x46, -0x46};
        QTest::newRow("alt print screen") << QList<int>{KEY_LEFTALT, KEY_SYSRQ} << QList<int>{0xE2, 0x46, -0x46, -0xE2};
        QTest::newRow("right alt print screen") << QList<int>{KEY_RIGHTALT, KEY_SYSRQ} << QList<int>{0xE6, 0x46, -0x46, -0xE6};
        // Each pair differs only as keypad versus navigation or main-block key, yet the two must
        // report distinct usages.
        QTest::newRow("keypad 7 and home") << QList<int>{KEY_KP7, KEY_HOME} << QList<int>{0x5F, 0x4A, -0x4A, -0x5F};
        QTest::newRow("keypad dot and delete") << QList<int>{KEY_KPDOT, KEY_DELETE} << QList<int>{0x63, 0x4C, -0x4C, -0x63};
        QTest::newRow("keypad slash and slash") << QList<int>{KEY_KPSLASH, KEY_SLASH} << QList<int>{0x54, 0x38, -0x38, -0x54};
        QTest::newRow("arrows") << QList<int>{KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}
                                << QList<int>{0x52, 0x51, 0x50, 0x4F, -0x4F, -0x50, -0x51, -0x52};
        QTest::newRow("insert, page up, page down, end")
            << QList<int>{KEY_INSERT, KEY_PAGEUP, KEY_PAGEDOWN, KEY_END}
            << QList<int>{0x49, 0x4B, 0x4E, 0x4D, -0x4D, -0x4E, -0x4B, -0x49};
        QTest::newRow("ISO key, F11, F12") << QList<int>{KEY_102ND, KEY_F11, KEY_F12}
                                           << QList<int>{0x64, 0x44, 0x45, -0x45, -0x44, -0x64};
        QTest::newRow("left win and menu") << QList<int>{KEY_LEFTMETA, KEY_COMPOSE} << QList<int>{0xE3, 0x65, -0x65, -0xE3};
        QTest::newRow("F23") << QList<int>{KEY_F23} << QList<int>{0x72, -0x72};
        QTest::newRow("backslash") << QList<int>{KEY_BACKSLASH} << QList<int>{0x31, -0x31};
        // Each of these four keys either has no translation or maps to no usage, so nothing is
        // reported.
        QTest::newRow("keys without a usage") << QList<int>{KEY_RIGHTMETA, KEY_F13, KEY_ZENKAKUHANKAKU, KEY_MUTE}
                                              << QList<int>{};
    }
    void keysGiveTheirUsages()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, expected);
        QCOMPARE(pressAndRelease(keys), expected);
    }

    // Every key of a full-size keyboard but right Win reaches the mouse, and no two share a usage
    // except Pause, which the tables merge with Break.
    void fullKeyboardHasDistinctUsages()
    {
        QList<int> keys;
        // Adds the contiguous evdev range from KEY_ESC to KEY_KPDOT; the keys appended next lie
        // outside it.
        for (int key = KEY_ESC; key <= KEY_KPDOT; ++key)
            keys << key;
        keys << KEY_102ND << KEY_F11 << KEY_F12 << KEY_KPENTER << KEY_RIGHTCTRL << KEY_KPSLASH << KEY_SYSRQ
             << KEY_RIGHTALT << KEY_HOME << KEY_UP << KEY_PAGEUP << KEY_LEFT << KEY_RIGHT << KEY_END << KEY_DOWN
             << KEY_PAGEDOWN << KEY_INSERT << KEY_DELETE << KEY_PAUSE << KEY_LEFTMETA << KEY_COMPOSE;
        KeyTranslator translator;
        HookProcedure procedure(false);
        QSet<int> seen;
        for (int key : keys) {
            const auto event = translator.translate(uint(key), true);
            // Every listed key must translate, and the failure message names the offending evdev
            // code.
            QVERIFY2(event, qPrintable(QString::number(key)));
            // usageFor returns the usage directly, without a callback, and 0 means the key has
            // none.
            const int usage = procedure.usageFor(*event);
            QVERIFY2(usage != 0, qPrintable(QString::number(key)));
            QVERIFY2(!seen.contains(usage), qPrintable(QStringLiteral("%1 repeats usage %2").arg(key).arg(usage)));
            seen.insert(usage);
            // Each key is released before the next one, so no key is translated while an earlier
            // one is still held. The result is not needed.
            translator.translate(uint(key), false);
        }
    }

    void buttons_data()
    {
        // A message value of 0 means the button produces no message.
        QTest::addColumn<uint>("button");
        QTest::addColumn<uint>("down");
        QTest::addColumn<uint>("up");
        QTest::newRow("left") << 1u << HookMessage::LeftButtonDown << HookMessage::LeftButtonUp;
        QTest::newRow("middle") << 2u << HookMessage::MiddleButtonDown << HookMessage::MiddleButtonUp;
        QTest::newRow("right") << 3u << HookMessage::RightButtonDown << HookMessage::RightButtonUp;
        // Buttons 4 and 8 get no message; only 1, 2 and 3 map to left, middle and right.
        QTest::newRow("wheel up") << 4u << 0u << 0u;
        QTest::newRow("side button") << 8u << 0u << 0u;
    }
    void buttons()
    {
        QFETCH(uint, button);
        QFETCH(uint, down);
        QFETCH(uint, up);
        QCOMPARE(KeyTranslator::buttonMessage(button, true), down);
        QCOMPARE(KeyTranslator::buttonMessage(button, false), up);
    }
};

QTEST_GUILESS_MAIN(KeyTranslationTest)
#include "tst_keytranslation.moc"
