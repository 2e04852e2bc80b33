#include "copydatareceiver.h"

#include <QMessageBox>
#include <QWidget>

namespace CopyDataReceiver {

std::optional<QString> warningText(const CopyDataMessage &message)
{
    if (message.dwData != WarningText)
        return std::nullopt;
    const QByteArray sent = message.data.left(message.cbData);
    const qsizetype end = sent.indexOf('\0');
    const QString text = QString::fromUtf8(end < 0 ? sent : sent.left(end));
    if (text.toUtf8().size() != qsizetype(message.cbData)) {
        qCDebug(lcCopyData) << "ignored a warning whose length" << message.cbData
                            << "does not match its text";
        return std::nullopt;
    }
    return text;
}

void showWarning(const CopyDataMessage &message, QWidget *window)
{
    if (!window)
        return;
    if (const std::optional<QString> text = warningText(message))
        QMessageBox::warning(nullptr, window->windowTitle(), *text, QMessageBox::Ok);
}

} // namespace CopyDataReceiver
