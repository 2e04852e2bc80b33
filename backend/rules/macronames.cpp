// SPDX-License-Identifier: GPL-3.0-or-later
#include "macronames.h"

#include "safename.h"
#include "storelog.h"

QStringList MacroNames::rows(const QVariantList &stored)
{
    QStringList names;
    for (const QVariant &name : stored)
        names << name.toString();
    // The marker is dropped only when it is the second of exactly two names; anywhere else it
    // stays as a row.
    if (names.size() == 2 && names.at(1) == QLatin1String("loaderfenwyk"))
        names.removeLast();
    return names;
}

QString MacroNames::nextName(const QStringList &names)
{
    // A list of kMaxMacros rows gets no name, even when some Macro_ numbers are free.
    if (names.size() >= kMaxMacros)
        return {};
    // The lowest free number wins: with Macro_0 and Macro_2 taken, this gives Macro_1.
    for (int i = 0; i < kMaxMacros; ++i) {
        const QString name = QStringLiteral("Macro_%1").arg(i);
        if (!names.contains(name))
            return name;
    }
    return {};
}

bool MacroNames::canRename(const QStringList &names, const QString &oldName, const QString &newName)
{
    // An unchanged name is refused too, as is a name any row already has.
    if (newName == oldName || names.contains(newName))
        return false;
    QString why;
    if (!SafeName::isValid(newName, &why)) {
        qCDebug(lcStore) << "macro" << oldName << "keeps its name:" << newName << why;
        return false;
    }
    return true;
}
