#pragma once

// A D-Bus session bus of the test's own that starts no services, so that no
// portal installed on the machine comes up on it. Its address goes to
// DBUS_SESSION_BUS_ADDRESS for the code under test.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

// Starts the bus in bus; false when it did not come up.
inline bool startServicelessBus(QProcess& bus)
{
    QTemporaryFile config;
    QFile standard(QStringLiteral("/usr/share/dbus-1/session.conf"));
    if (!config.open() || !standard.open(QIODevice::ReadOnly))
        return false;
    config.write(standard.readAll().replace("<standard_session_servicedirs />", ""));
    config.close();
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                              QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!bus.waitForReadyRead(5000))
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
    return true;
}
