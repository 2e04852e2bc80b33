// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the QML test cases of one folder against the compiled-in documents. A folder's imports/
// holds stand-ins for modules its cases replace (the view, UiView).
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(io_github_ospra_uiPlugin)
Q_IMPORT_QML_PLUGIN(io_github_ospra_backendPlugin)

class ControlsSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImportPath(QStringLiteral(QUICK_TEST_SOURCE_DIR "/imports"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(controls, ControlsSetup)
#include "tst_controls.moc"
