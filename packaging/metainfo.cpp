// SPDX-License-Identifier: GPL-3.0-or-later
// ospra_metainfo IN ROOT OUT: writes the AppStream metainfo IN to OUT with the name, summary and every
// paragraph and list item of the description in each shipped translation, from the "metainfo" tables
// of the language files under ROOT/modules/i18n, each after its English element. The build stops when
// IN's English texts are not those of English.ini, in their order, or a translation lacks one.
#include "atomicfile.h"
#include "langtables.h"
#include "systemlanguage.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>

namespace {

// A translatable element standing alone on its line: indent, tag, text.
const QRegularExpression kElement(QStringLiteral("^(\\s*)<(name|summary|p|li)>(.*)</\\2>$"));

QString unescaped(const QString &xml)
{
    QString text = xml;
    return text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: ospra_metainfo IN ROOT OUT\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "ospra_metainfo: cannot read %s: %s\n", argv[1], qPrintable(in.errorString()));
        return 1;
    }
    const QString section = QStringLiteral("metainfo");
    const LangTables tables(QString::fromLocal8Bit(argv[2]));
    const QStringList english = tables.getLangStrings(section, QStringLiteral("English"));
    QStringList lines;
    QStringList problems;
    int slot = 0;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        lines.append(line);
        const QRegularExpressionMatch element = kElement.match(line);
        if (!element.hasMatch())
            continue;
        const QString indent = element.captured(1), tag = element.captured(2);
        if (unescaped(element.captured(3)) != english.value(slot))
            problems.append(QStringLiteral("<%1> \"%2\" is \"%3\" in slot %4 of English.ini")
                                .arg(tag, element.captured(3), english.value(slot))
                                .arg(slot));
        for (const SystemLanguage::Translation &translation : SystemLanguage::translations()) {
            const QString text = tables.getLangStrings(section, translation.code).value(slot);
            if (text.isEmpty()) {
                problems.append(QStringLiteral("%1 has no text in slot %2 of [%3]").arg(translation.code).arg(slot).arg(section));
                continue;
            }
            // A text the language keeps as it is (the program's name) needs no line of its own.
            if (text == english.value(slot))
                continue;
            for (const QString &locale : translation.desktopLocales)
                lines.append(QStringLiteral("%1<%2 xml:lang=\"%3\">%4</%2>").arg(indent, tag, locale, text.toHtmlEscaped()));
        }
        ++slot;
    }
    if (slot != english.size())
        problems.append(QStringLiteral("%1 texts to translate, English.ini's [%2] holds %3").arg(slot).arg(section).arg(english.size()));
    QString error;
    if (problems.isEmpty() && !AtomicFile::write(QString::fromLocal8Bit(argv[3]), lines.join(QLatin1Char('\n')).toUtf8(), &error))
        problems.append(QStringLiteral("cannot write %1: %2").arg(QString::fromLocal8Bit(argv[3]), error));
    for (const QString &problem : problems)
        std::fprintf(stderr, "ospra_metainfo: %s: %s\n", argv[1], qPrintable(problem));
    return problems.isEmpty() ? 0 : 1;
}
