import QtQuick

// Stands in for ProfileArea: reads and writes the stand-in view's profile, key by key.
QtObject {
    property bool unsaved: false
    property bool storedChanged: false
    signal reloadWanted()

    function value(key) { return UiView.getData(key, false) }
    function list(key) { return UiView.getDataList(key, false) }
    function merged(key, wanted) { return wanted }
    function save(values) {
        for (var key in values)
            UiView.setData(key, values[key])
    }
}
