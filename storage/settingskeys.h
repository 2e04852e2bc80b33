// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// The names of the stored settings the pages, the device check, SettingsStore and ospractl read and
// write: the one place that spells them. C++ reads the constants, the documents the SettingsKeys
// singleton's properties of the same names.
class SettingsKeys : public QObject
{
    Q_OBJECT
    // Program-wide (getGlobalData, setGlobalData).
    Q_PROPERTY(QString profileNo MEMBER profileNo CONSTANT)
    Q_PROPERTY(QString selectGun MEMBER selectGun CONSTANT)
    Q_PROPERTY(QString icType MEMBER icType CONSTANT)
    Q_PROPERTY(QString isGun MEMBER isGun CONSTANT)
    Q_PROPERTY(QString isColorful MEMBER isColorful CONSTANT)
    Q_PROPERTY(QString is55328 MEMBER is55328 CONSTANT)
    Q_PROPERTY(QString keyCount MEMBER keyCount CONSTANT)
    Q_PROPERTY(QString sensorType MEMBER sensorType CONSTANT)
    Q_PROPERTY(QString minDpi MEMBER minDpi CONSTANT)
    Q_PROPERTY(QString maxDpi MEMBER maxDpi CONSTANT)
    Q_PROPERTY(QString dpiBase MEMBER dpiBase CONSTANT)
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

    static inline const QString profileNo = QStringLiteral("mouse/profileNo");
    static inline const QString selectGun = QStringLiteral("mouse/selectGun");
    static inline const QString icType = QStringLiteral("mouse/icType");
    static inline const QString isGun = QStringLiteral("mouse/isGun");
    static inline const QString isColorful = QStringLiteral("mouse/isColorful");
    static inline const QString is55328 = QStringLiteral("mouse/is55328");
    static inline const QString keyCount = QStringLiteral("mouse/keyCount");
    static inline const QString sensorType = QStringLiteral("mouse/sensorType");
    static inline const QString minDpi = QStringLiteral("mouse/minDPI");
    static inline const QString maxDpi = QStringLiteral("mouse/maxDPI");
    static inline const QString dpiBase = QStringLiteral("mouse/dpiBase");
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
};
