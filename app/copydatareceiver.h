#pragma once

#include "copydatachannel.h"

#include <QString>
#include <optional>

class QWidget;

namespace CopyDataReceiver {

// What another program may ask the main window to show.
constexpr quint64 WarningText = 0x250F;

// The text to show for `message`: the UTF-8 text of a WarningText message whose byte count is
// exactly the text's length. The text ends at the first zero byte, and never reads past the bytes
// that were sent.
std::optional<QString> warningText(const CopyDataMessage &message);

// Shows the warning of `message`, if it has one, in a modal box titled with `window`'s title.
void showWarning(const CopyDataMessage &message, QWidget *window);

} // namespace CopyDataReceiver
