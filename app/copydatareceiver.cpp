// SPDX-License-Identifier: GPL-3.0-or-later
#include "copydatareceiver.h"

#include <QMessageBox>
#include <QWidget>

#include <algorithm>

namespace CopyDataReceiver {

std::optional<QString> warningText(const CopyDataMessage &message)
{
    if (message.dwData != WarningText)
        return std::nullopt;
    // Reads at most cbData bytes. If fewer bytes were sent, the whole payload is kept, and the
    // length check below then refuses it.
    const QByteArray sent = message.data.left(message.cbData);
    const qsizetype end = sent.indexOf('\0');
    const QString text = QString::fromUtf8(end < 0 ? sent : sent.left(end));
    // The decoded text must re-encode to exactly cbData bytes. For example, with cbData 5 and
    // payload "hi\0xy", the text is "hi" (2 bytes) and the message is ignored. A payload "abc"
    // with cbData 5 is ignored the same way.
    if (text.toUtf8().size() != qsizetype(message.cbData)) {
        qCDebug(lcCopyData) << "ignored a warning whose length" << message.cbData
                            << "does not match its text";
        return std::nullopt;
    }
    return text;
}

QString shownText(const QString &text)
{
    qsizetype end = 0;
    // Moves end past one newline per line, for up to MaxShownLines lines. A text with fewer lines
    // leaves end at its size, so only the character cap applies.
    for (int line = 0; line < MaxShownLines && end < text.size(); ++line) {
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), end);
        end = newline < 0 ? text.size() : newline + 1;
    }
    end = std::min<qsizetype>(end, MaxShownCharacters);
    // The loop always advances end on a non-empty text, so end is at least 1 from here on, and an
    // empty text returns at once.
    if (end >= text.size())
        return text;
    // Keeps a surrogate pair whole by dropping a cut-off high surrogate.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    // Also drops the newline that ended the last kept line, so the ellipsis follows text.
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end) + QChar(0x2026);
}

WarningBoxes::WarningBoxes(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

WarningBoxes::~WarningBoxes()
{
    // The box has no parent (it is modal for the whole program), so it goes with its window here.
    delete m_box;
}

WarningBoxes &WarningBoxes::of(QWidget *window)
{
    // Direct children only, so each window has at most one instance; it is its window's child and
    // is deleted with it.
    auto *boxes = window->findChild<WarningBoxes *>(QString(), Qt::FindDirectChildrenOnly);
    return boxes ? *boxes : *new WarningBoxes(window);
}

bool WarningBoxes::add(const QString &text)
{
    if (m_waiting.size() >= MaxWaiting) {
        qCWarning(lcCopyData) << "refused a warning:" << m_waiting.size() << "are waiting for the box already";
        return false;
    }
    qCInfo(lcCopyData).noquote() << "warning from another program:" << text;
    m_waiting.enqueue(shownText(text));
    // While a box is open, its finished signal shows the next text, so only an idle queue starts a
    // box here.
    if (!m_box)
        showNext();
    return true;
}

void WarningBoxes::showNext()
{
    if (m_waiting.isEmpty()) {
        // m_box is cleared so that the next add opens a box at once.
        m_box = nullptr;
        return;
    }
    m_box = new QMessageBox(QMessageBox::Warning, m_window->windowTitle(), m_waiting.dequeue(), QMessageBox::Ok);
    m_box->setTextFormat(Qt::PlainText);
    m_box->setAttribute(Qt::WA_DeleteOnClose);
    m_box->setWindowModality(Qt::ApplicationModal);
    // Chains the boxes: each one's close dequeues the next.
    connect(m_box, &QDialog::finished, this, &WarningBoxes::showNext);
    m_box->show();
}

bool showWarning(const CopyDataMessage &message, QWidget *window)
{
    // Without a window, the message counts as taken and is dropped.
    if (!window)
        return true;
    const std::optional<QString> text = warningText(message);
    return !text || WarningBoxes::of(window).add(*text);
}

} // namespace CopyDataReceiver
