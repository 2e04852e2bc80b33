// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The stored guns, one row each.
ListView {
    signal rowClicked(int row)
    signal rowActivated(int row)
}
