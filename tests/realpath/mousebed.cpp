// SPDX-License-Identifier: GPL-3.0-or-later
// mousebed --table APCONFIG --family 553|560
//
// The mouse of the first mouse entry of the device table APCONFIG, speaking the given controller
// family, plugged into a umockdev testbed: sysfs, udev and hidraw nodes as the kernel presents them.
// Prints "ready UMOCKDEV_DIR" once it is plugged in; programs run with that UMOCKDEV_DIR and
// LD_PRELOAD=libumockdev-preload.so.0 then find it through hidapi as they would a real one. Takes the
// commands of control.h on standard input; the end of input unplugs everything and ends the bed.

#include "bedlock.h"
#include "bus.h"
#include "control.h"
#include "devicetable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <umockdev.h>

namespace {

const char kPreload[] = "libumockdev-preload.so.0";

// umockdev delivers uevents to the programs' udev monitors only from a process that runs under its
// preload library itself; the bed starts itself again under it. (umockdev_in_mock_environment()
// also wants a testbed, which does not exist yet.)
bool runsUnderPreload()
{
    const char *preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "libumockdev-preload");
}

void runUnderPreload(char **argv)
{
    const char *preload = std::getenv("LD_PRELOAD");
    const QByteArray value = QByteArray(kPreload) + (preload && *preload ? QByteArray(":") + preload : QByteArray());
    setenv("LD_PRELOAD", value.constData(), 1);
    execv("/proc/self/exe", argv);
    std::perror("mousebed: cannot start again under the umockdev preload library");
    std::exit(1);
}

struct Session
{
    Control &control;
    GMainLoop *loop;
};

// One command line; the end of input ends the session.
gboolean onInput(GIOChannel *channel, GIOCondition, gpointer data)
{
    const auto *session = static_cast<Session *>(data);
    gchar *line = nullptr;
    gsize length = 0;
    const GIOStatus status = g_io_channel_read_line(channel, &line, &length, nullptr, nullptr);
    if (status == G_IO_STATUS_NORMAL) {
        const BedGuard guard(bedLock());
        session->control.execute(QByteArray(line, int(length)).trimmed());
    }
    g_free(line);
    if (status == G_IO_STATUS_NORMAL || status == G_IO_STATUS_AGAIN)
        return G_SOURCE_CONTINUE;
    g_main_loop_quit(session->loop);
    return G_SOURCE_REMOVE;
}

} // namespace

int main(int argc, char **argv)
{
    if (!runsUnderPreload())
        runUnderPreload(argv);

    QString table;
    QString family;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--table") == 0)
            table = QString::fromLocal8Bit(argv[i + 1]);
        else if (std::strcmp(argv[i], "--family") == 0)
            family = QString::fromLatin1(argv[i + 1]);
    }
    if (argc != 5 || table.isEmpty() || (family != QLatin1String("553") && family != QLatin1String("560"))) {
        std::fputs("usage: mousebed --table APCONFIG --family 553|560\n", stderr);
        return 2;
    }
    const QList<DeviceDescriptor> devices = DeviceTable::load(table);
    const int entry = DeviceTable::firstMouse(devices);
    if (entry < 0) {
        std::fprintf(stderr, "mousebed: %s has no mouse entry\n", qPrintable(table));
        return 1;
    }

    Bus bus;
    // Programs also run as other users here, to see the nodes' permissions take effect; a program's
    // udev monitor binds its socket in the testbed's root.
    if (::chmod(bus.rootDir().constData(), 01777) != 0) {
        std::perror("mousebed: chmod of the testbed");
        return 1;
    }
    GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
    {
        // Held from the end of input on, while the mice are unplugged and the nodes go.
        std::unique_lock<std::recursive_mutex> ending(bedLock(), std::defer_lock);
        Control control(bus, devices, entry, family);
        if (!control.start())
            return 1;
        std::printf("ready %s\n", bus.rootDir().constData());
        std::fflush(stdout);
        Session session{control, loop};
        GIOChannel *input = g_io_channel_unix_new(STDIN_FILENO);
        g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), onInput, &session);
        g_main_loop_run(loop);
        g_io_channel_unref(input);
        ending.lock();
    }
    g_main_loop_unref(loop);
    return 0;
}
