// SPDX-License-Identifier: GPL-3.0-or-later
#include "qttranslation.h"

#include "systemlanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>

// The category is defined elsewhere; this only declares it so the warning below can use it.
Q_DECLARE_LOGGING_CATEGORY(lcView)

QString QtTranslation::localeOf(const QString &language)
{
    // The first desktop locale of the language whose code matches names the Qt translation file; a
    // code with no match, or a language listing no locale, gives an empty string.
    for (const SystemLanguage::Translation &translation : SystemLanguage::translations()) {
        if (translation.code == language)
            return translation.desktopLocales.value(0);
    }
    return {};
}

bool QtTranslation::use(const QString &language)
{
    // The old texts go first: a language without translations shows Qt's English, not the last one's.
    m_translator.reset();
    const QString locale = localeOf(language);
    // No locale means Qt's built-in English, which counts as success.
    if (locale.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // A missing qtbase file leaves Qt's English in place, since the old translator is already
    // gone.
    if (!translator->load(QStringLiteral("qtbase_") + locale, dir)) {
        qCWarning(lcView).noquote() << "Qt's dialogs and buttons stay in English: no" << QStringLiteral("qtbase_%1.qm").arg(locale)
                                    << "in" << dir << "(package qt6-translations-l10n)";
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    // The member owns the installed translator and keeps it alive while it is in use.
    m_translator = std::move(translator);
    return true;
}
