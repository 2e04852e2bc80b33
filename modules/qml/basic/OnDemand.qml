// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Builds its page the first time something asks for it: pages most sessions never open then cost
// neither start-up time nor memory.
QtObject {
    property Component component
    property Item parentItem
    property Item item: null
    signal built(Item page)

    function get() {
        if (item === null) {
            var page = component.createObject(parentItem)
            if (page === null) {
                console.warn("ospra.ui: a page could not be built:", component.errorString())
                return null
            }
            item = page
            built(page)
        }
        return item
    }
}
