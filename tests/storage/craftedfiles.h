// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

// Settings files made to carry a tagged value (@Variant(...)) past a reader that splits lines its
// own way. Each shape is a line the settings library's INI parser reads differently from a naive
// line filter: a lone '\r' ends a line, '#' starts a key, and a ';' comment ends at the line end even
// when it ends in '\'.
namespace CraftedFiles {

enum class Shape { CarriageReturn, HashKey, ContinuedComment };

inline QList<Shape> shapes()
{
    return {Shape::CarriageReturn, Shape::HashKey, Shape::ContinuedComment};
}

inline const char *nameOf(Shape shape)
{
    switch (shape) {
    case Shape::CarriageReturn:
        return "behind a carriage return";
    case Shape::HashKey:
        return "under a # key";
    case Shape::ContinuedComment:
        return "after a comment ending in a backslash";
    }
    return "";
}

// A @Variant the library decodes to the number 42.
inline QByteArray number42()
{
    return "@Variant(\\0\\0\\0\\x2\\0\\0\\0*)";
}

// A @Variant of lists nested `depth` deep around that number: the library's decoder recurses once a
// level, and about 25,000 levels (some 450 KB) overflow a program's stack.
inline QByteArray nested(int depth)
{
    return "@Variant(" + QByteArray("\\0\\0\\0\\t\\0\\0\\0\\x1").repeated(depth) + "\\0\\0\\0\\x2\\0\\0\\0*)";
}

// text with a line holding `tagged` put after the header of `section` (by default the first), so
// the value sits in a section the programs read.
inline QByteArray hide(const QByteArray &text, Shape shape, const QByteArray &tagged, const QByteArray &section = {})
{
    QByteArray line;
    switch (shape) {
    case Shape::CarriageReturn:
        line = "crafted=1\rhidden=" + tagged + "\n";
        break;
    case Shape::HashKey:
        line = "#hidden=" + tagged + "\n";
        break;
    case Shape::ContinuedComment:
        line = "; a note \\\nhidden=" + tagged + "\n";
        break;
    }
    const qsizetype header = !section.isEmpty() ? text.indexOf('[' + section + ']')
                           : text.startsWith('[')  ? 0
                                                   : text.indexOf("\n[") + 1;
    const qsizetype end = text.indexOf('\n', header) + 1;
    return text.left(end) + line + text.mid(end);
}

} // namespace CraftedFiles
