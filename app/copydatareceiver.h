// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "copydatachannel.h"

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <optional>

class QMessageBox;
class QWidget;

namespace CopyDataReceiver {

// What another program may ask the main window to show.
constexpr quint64 WarningText = 0x250F;

// The text to show for `message`: the UTF-8 text of a WarningText message whose byte count is
// exactly the text's length. The text ends at the first zero byte, and never reads past the bytes
// that were sent.
std::optional<QString> warningText(const CopyDataMessage &message);

// What a box shows of a warning: its first MaxShownLines lines and MaxShownCharacters characters at
// most, with an ellipsis where the rest was left out. Laying out a text of a megabyte held the
// window up for seconds; the log keeps the whole text.
constexpr int MaxShownLines = 12;
constexpr int MaxShownCharacters = 600;
QString shownText(const QString &text);

// The warning boxes of one window, one at a time: a box never waits inside the socket handler that
// received its message, so a later message cannot open a box inside an earlier one. Messages that
// come while a box is open wait their turn, up to MaxWaiting; later ones are refused.
class WarningBoxes : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxWaiting = 16;

    // The boxes of window (created with it on first use, gone with it).
    static WarningBoxes &of(QWidget *window);

    // Shows text (as shownText gives it, and as plain text) in a modal box titled with the window's
    // title, now or after the boxes before it; the box never waits in an event loop of its own. False
    // (and a log line) when MaxWaiting texts are waiting already.
    bool add(const QString &text);

    ~WarningBoxes() override;

private:
    explicit WarningBoxes(QWidget *window);
    void showNext();

    QWidget *m_window;
    QQueue<QString> m_waiting;
    QPointer<QMessageBox> m_box;
};

// Queues the warning of `message`, if it has one, for `window`. False only when the message is
// refused because too many warnings are waiting; a message without a warning is taken and ignored.
bool showWarning(const CopyDataMessage &message, QWidget *window);

} // namespace CopyDataReceiver
