// Runs the QML test cases in controls/ against the compiled-in controls.
#include "uitypes.h"

#include <QQmlEngine>
#include <QtQuickTest>

class ControlsSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { registerUiTypes(); }
};

QUICK_TEST_MAIN_WITH_SETUP(controls, ControlsSetup)
#include "tst_controls.moc"
