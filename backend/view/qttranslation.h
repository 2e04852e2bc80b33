// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

// Qt's own texts (file dialogs, standard buttons) in one of the shipped languages, from the Qt
// translations the system has installed. Installed in the application while this object holds them.
class QtTranslation
{
public:
    // Replaces the texts in use by those of `language` (a language file's code); English, a code
    // with no locale and a locale whose translations are not installed (logged) leave Qt's own
    // English. False only in that last case.
    bool use(const QString &language);
    // The locale whose translations `language` takes; empty for English and unknown codes.
    static QString localeOf(const QString &language);

private:
    std::unique_ptr<QTranslator> m_translator;
};
