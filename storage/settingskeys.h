// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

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
};
