// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The names of the stored settings the pages, SettingsStore and ospractl read and write: the one
// place that spells them. What the mouse is comes from its description (DeviceCaps), never from here. C++ reads the constants, the documents the SettingsKeys
// singleton's properties of the same names.
class SettingsKeys : public QObject
{
    Q_OBJECT
    // Program-wide (getGlobalData, setGlobalData).
    Q_PROPERTY(QString profileNo MEMBER profileNo CONSTANT)
    Q_PROPERTY(QString selectGun MEMBER selectGun CONSTANT)
    Q_PROPERTY(QString language MEMBER language CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(QString autoStart MEMBER autoStart CONSTANT)
    // Per profile (getData, setData, getDataList, setDataList).
    Q_PROPERTY(QString dpiCount MEMBER dpiCount CONSTANT)
    Q_PROPERTY(QString currentDpiCount MEMBER currentDpiCount CONSTANT)
    Q_PROPERTY(QString dpiValueArray MEMBER dpiValueArray CONSTANT)
    Q_PROPERTY(QString reportRate MEMBER reportRate CONSTANT)
    Q_PROPERTY(QString lightValue MEMBER lightValue CONSTANT)
    Q_PROPERTY(QString colorValue MEMBER colorValue CONSTANT)
    Q_PROPERTY(QString mouseRate MEMBER mouseRate CONSTANT)
    Q_PROPERTY(QString doubleRate MEMBER doubleRate CONSTANT)
    Q_PROPERTY(QString scrollRate MEMBER scrollRate CONSTANT)

public:
    using QObject::QObject;

    // The application settings' name of the mouse (the window title) and the device table's size.
    static inline const QString name = QStringLiteral("common/name");
    static inline const QString deviceCount = QStringLiteral("common/deviceCount");
    static inline const QString profileNo = QStringLiteral("mouse/profileNo");
    static inline const QString selectGun = QStringLiteral("mouse/selectGun");
    static inline const QString language = QStringLiteral("common/language");
    static inline const QString url = QStringLiteral("common/url");
    static inline const QString autoStart = QStringLiteral("common/autoStart");

    static inline const QString dpiCount = QStringLiteral("mouse/dpiCount");
    static inline const QString currentDpiCount = QStringLiteral("mouse/currentDpiCount");
    static inline const QString dpiValueArray = QStringLiteral("mouse/dpiValueArray");
    static inline const QString reportRate = QStringLiteral("mouse/reportRate");
    static inline const QString lightValue = QStringLiteral("mouse/lightValue");
    static inline const QString colorValue = QStringLiteral("mouse/colorValue");
    static inline const QString mouseRate = QStringLiteral("mouse/mouseRate");
    static inline const QString doubleRate = QStringLiteral("mouse/doubleRate");
    static inline const QString scrollRate = QStringLiteral("mouse/scrollRate");

    // A profile's buttons and macro names: a key per button position (0 ... 15) or macro slot, in
    // groups of these names. The positions come from the pages as numbers or as their text.
    static inline const QString keyMatrixGroup = QStringLiteral("mouseKeyMatrix");
    static inline const QString factoryKeyMatrixGroup = QStringLiteral("mouseFwKeyMatrix");
    static inline const QString macroKeyGroup = QStringLiteral("mouseMacroKey");
    Q_INVOKABLE static QString keyMatrix(const QVariant &position) { return inGroup(keyMatrixGroup, position); }
    Q_INVOKABLE static QString factoryKeyMatrix(const QVariant &position)
    {
        return inGroup(factoryKeyMatrixGroup, position);
    }
    Q_INVOKABLE static QString macroKey(const QVariant &slot) { return inGroup(macroKeyGroup, slot); }

    // A profile's recoil choices per recoil slot.
    static QString xySensitive(const QVariant &slot) { return inGroup(QStringLiteral("XYSensitive"), slot); }
    static QString gunOfSlot(const QVariant &slot) { return inGroup(QStringLiteral("selectGun"), slot); }

    // The recoil table (modules/gun/gunData.bin): one entry per weapon id in this group.
    static inline const QString gunDataGroup = QStringLiteral("gunData");

    // The name lists (modules/setting/name.bin).
    static inline const QString macroNames = QStringLiteral("macro/macroName");
    static inline const QString gunNames = QStringLiteral("gun/gunName");
    static inline const QString profileNames = QStringLiteral("profile/profileName");
    static inline const QString selectedGunNames = QStringLiteral("gun/selectGun");

    // An entry of the device table, a group named by its index in the application settings.
    struct TableEntry
    {
        static inline const QString type = QStringLiteral("type");
        static inline const QString vid = QStringLiteral("vid");
        static inline const QString pid = QStringLiteral("pid");
        static inline const QString usagePage = QStringLiteral("usagePage");
        static inline const QString usage = QStringLiteral("usage");
        static inline const QString usagePage2 = QStringLiteral("usagePage2");
        static inline const QString usage2 = QStringLiteral("usage2");
        static inline const QString reportLength = QStringLiteral("reportLength");
        static inline const QString isEncode = QStringLiteral("isEncode");
        static inline const QString sCode = QStringLiteral("sCode");
    };

    // Whether a key of the application settings belongs to the device table: its size or a key of
    // an entry's group ("0/vid", "1/pid" ...).
    static bool inDeviceTable(const QString &key)
    {
        if (key == deviceCount)
            return true;
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        bool number = false;
        key.left(slash).toUInt(&number);
        return slash > 0 && number;
    }

private:
    static QString inGroup(const QString &group, const QVariant &item) { return group + QLatin1Char('/') + item.toString(); }
};
