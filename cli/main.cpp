#include "clicommand.h"
#include "clicontext.h"

#include <QCoreApplication>

namespace {

QList<CliCommand> allCommands()
{
    QList<CliCommand> commands;
    commands += deviceCommands();
    commands += operationCommands();
    commands += storeCommands();
    commands += linkCommands();
    return commands;
}

int usage(CliContext &cx, const QList<CliCommand> &commands)
{
    cx.err << "usage: ospractl [--data-dir DIR] [--emulate 553|560[,encoded][,report=64][,fault=KIND[@N]]] [--trace FILE] COMMAND"
           << Qt::endl
           << "commands:" << Qt::endl;
    for (const CliCommand &command : commands)
        cx.err << "  " << command.usage << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ospra"));

    CliContext cx;
    QStringList args = app.arguments().mid(1);
    const QList<CliCommand> commands = allCommands();
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))
        return usage(cx, commands);
    if (!cx.setUp(args, QCoreApplication::applicationDirPath()))
        return 2;
    if (args.isEmpty())
        return usage(cx, commands);

    const QString name = args.takeFirst();
    for (const CliCommand &command : commands) {
        if (command.name == name)
            return command.run(cx, args);
    }
    return cx.fail(QStringLiteral("unknown command '%1' (see ospractl --help)").arg(name));
}
