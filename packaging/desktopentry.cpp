// SPDX-License-Identifier: GPL-3.0-or-later
// ospra_desktop_entry ENTRY ROOT OUT: writes the menu entry ENTRY to OUT with the Name, GenericName,
// Comment and Keywords of every shipped translation, from the "desktop" tables of the language files
// under ROOT/modules/i18n. The build stops when ENTRY's English texts are not those of English.ini or a
// translation lacks one of them.
#include "atomicfile.h"
#include "desktoptexts.h"
#include "langtables.h"

#include <QFile>
#include <QStringList>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: ospra_desktop_entry ENTRY ROOT OUT\n");
        return 2;
    }
    const QString entryPath = QString::fromLocal8Bit(argv[1]);
    const QString outPath = QString::fromLocal8Bit(argv[3]);
    QFile entry(entryPath);
    if (!entry.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "ospra_desktop_entry: cannot read %s: %s\n", argv[1], qPrintable(entry.errorString()));
        return 1;
    }
    const LangTables tables(QString::fromLocal8Bit(argv[2]));
    const QStringList english = tables.getLangStrings(QStringLiteral("desktop"), QStringLiteral("English"));
    const QStringList keys = {QStringLiteral("Name"), QStringLiteral("GenericName"), QStringLiteral("Comment"),
                              QStringLiteral("Keywords")};
    QStringList lines;
    QStringList problems;
    for (const QString &line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'))) {
        lines.append(line);
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const int slot = keys.indexOf(key);
        if (slot < 0)
            continue;
        const QString text = DesktopTexts::escaped(english.value(slot));
        if (line.section(QLatin1Char('='), 1) != text)
            problems.append(QStringLiteral("%1 is \"%2\" in English.ini").arg(key, text));
        lines += DesktopTexts::translatedLines(tables, key, DesktopTexts::Slot(slot), &problems);
    }
    QString error;
    if (problems.isEmpty() && !AtomicFile::write(outPath, lines.join(QLatin1Char('\n')).toUtf8(), &error))
        problems.append(QStringLiteral("cannot write %1: %2").arg(outPath, error));
    for (const QString &problem : problems)
        std::fprintf(stderr, "ospra_desktop_entry: %s: %s\n", argv[1], qPrintable(problem));
    return problems.isEmpty() ? 0 : 1;
}
