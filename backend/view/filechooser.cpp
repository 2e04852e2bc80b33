// SPDX-License-Identifier: GPL-3.0-or-later
#include "filechooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

QString FileChooser::startFolder()
{
    // A documents location can be named without existing on disk, so the folder itself is checked.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString FileChooser::suffixOf(const QString &filter)
{
    // Takes the first "*.ext" in the filter: "Profile(*.pf)" gives "pf". "All(*)" gives nothing,
    // since a letter or digit must follow the dot.
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([A-Za-z0-9]+))"));
    return pattern.match(filter).captured(1);
}

QString FileChooser::withSuffix(const QString &path, const QString &filter)
{
    const QString suffix = suffixOf(filter);
    // A matching suffix is kept in any case: "a.PF" stays. Another suffix gets the filter's
    // appended: "a.txt" becomes "a.txt.pf".
    if (path.isEmpty() || suffix.isEmpty() || QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString FileChooser::ask(QWidget *parent, bool save, const QString &filter)
{
    QFileDialog dialog(parent, save ? QFileDialog::tr("Save File") : QFileDialog::tr("Open File"), startFolder(),
                       filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The dialog adds this only to names typed with no suffix. withSuffix below also covers a name
    // that has another one.
    dialog.setDefaultSuffix(suffixOf(filter));
    // Cancelling, or accepting with nothing selected, gives an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    return save ? withSuffix(chosen, filter) : chosen;
}
