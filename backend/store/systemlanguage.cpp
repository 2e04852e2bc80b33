// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemlanguage.h"

#include "settingskeys.h"
#include "settingsstore.h"
#include "storelog.h"

#include <QLocale>

namespace {

// The answer when no name has a shipped file, or the messages locale is C or POSIX.
const QString english = QStringLiteral("English");

// A row matches a locale by its language and, unless its script is AnyScript, also by its script.
struct Shipped
{
    QLocale::Language language;
    QLocale::Script script; // AnyScript: every script of the language not listed before
    const char *code;
    // The keys of a desktop entry a session of this language reads; space-separated. Hong Kong
    // reads Traditional Chinese, but a desktop looks up zh_HK, then zh, never zh_TW.
    const char *desktopLocales;
};

// The first row that matches wins, so a script of its own comes before its language's other row.
const Shipped shipped[] = {
    {QLocale::Chinese, QLocale::TraditionalHanScript, "ChineseTraditional", "zh_TW zh_HK zh_MO"},
    {QLocale::Chinese, QLocale::AnyScript, "ChineseSimplified", "zh_CN zh_SG"},
    {QLocale::English, QLocale::AnyScript, "English", ""},
    {QLocale::German, QLocale::AnyScript, "German", "de"},
    {QLocale::Japanese, QLocale::AnyScript, "Japanese", "ja"},
    {QLocale::Korean, QLocale::AnyScript, "Korean", "ko"},
    {QLocale::Russian, QLocale::AnyScript, "Russian", "ru"},
    {QLocale::Spanish, QLocale::AnyScript, "Spanish", "es"},
};

bool isCLocale(const QString &name)
{
    // Drops a codeset first, so "C.UTF-8" counts as C.
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    return base == QLatin1String("C") || base == QLatin1String("POSIX");
}

} // namespace

QString SystemLanguage::forLocaleName(const QString &name)
{
    // Codeset, then modifier: "de_DE.UTF-8@euro" becomes "de_DE".
    const QString bare = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (bare.isEmpty() || isCLocale(bare))
        return {};
    // QLocale gives "zh_TW" the Traditional Han script, so the first row takes it, and "zh_CN"
    // falls to the second. QLocale reads a malformed name as the C locale, which no row lists.
    const QLocale locale(bare);
    for (const Shipped &row : shipped) {
        if (row.language == locale.language() && (row.script == QLocale::AnyScript || row.script == locale.script()))
            return QLatin1String(row.code);
    }
    return {};
}

QString SystemLanguage::fromEnvironment(const QProcessEnvironment &env)
{
    QString messages;
    // The first non-empty variable wins. With LC_ALL and LC_MESSAGES unset and LANG=de_DE.UTF-8,
    // messages is "de_DE.UTF-8".
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = env.value(QLatin1String(variable));
        if (!messages.isEmpty())
            break;
    }
    if (messages.isEmpty() || isCLocale(messages))
        return english;
    const QString list = env.value(QStringLiteral("LANGUAGE"));
    // A set LANGUAGE replaces the messages locale outright and drops empty entries.
    // LANGUAGE=fr::de skips fr, which has no file, and gives German. A list with no match gives
    // English, even where the messages locale has a file.
    const QStringList names = list.isEmpty() ? QStringList{messages} : list.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        const QString language = forLocaleName(name);
        if (!language.isEmpty())
            return language;
    }
    return english;
}

QList<SystemLanguage::Translation> SystemLanguage::translations()
{
    QList<Translation> list;
    for (const Shipped &row : shipped) {
        // English has no translation file, so its row is left out. The others split their keys on
        // spaces: Traditional Chinese gives zh_TW, zh_HK and zh_MO.
        if (row.language != QLocale::English)
            list.append({QLatin1String(row.code), QString::fromLatin1(row.desktopLocales).split(QLatin1Char(' '))});
    }
    return list;
}

bool SystemLanguage::settle(SettingsStore &store, const QString &language)
{
    // A stored non-empty language is kept and counts as success. A missing key reads as an invalid
    // QVariant, whose string is empty, so it is written.
    if (!store.getGlobalData(SettingsKeys::language).toString().isEmpty())
        return true;
    // The default argument reads the process environment at each call.
    if (!store.setGlobalData(SettingsKeys::language, language)) {
        qCWarning(lcStore) << "cannot store the system's language" << language;
        return false;
    }
    qCDebug(lcStore) << "no language chosen yet; the session's locale gives" << language;
    return true;
}
