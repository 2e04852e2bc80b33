// SPDX-License-Identifier: GPL-3.0-or-later
#include "consoleview.h"

#include <QCoreApplication>

ConsoleView::ConsoleView(QTextStream &out)
    : m_out(out)
{
}

void ConsoleView::stageChanged(int stage)
{
    // The notice follows at once; the line is written with it.
    m_stage = stage;
}

void ConsoleView::showNotice(const QString &text)
{
    m_out << "stage " << m_stage << " \"" << text << '"' << Qt::endl;
    ++m_stagesShown;
}

void ConsoleView::deviceRemoved()
{
    m_removed = true;
    m_out << "device removed" << Qt::endl;
    QCoreApplication::quit();
}
