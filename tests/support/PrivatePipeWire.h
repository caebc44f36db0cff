#pragma once

#include "platform/capture/FileDescriptor.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <csignal>
#include <cstring>

// A PipeWire daemon of the test's own, with a socket in a runtime folder of
// its own and no session manager: it serves the test's nodes and nothing of
// the desktop's. Connections are plain sockets to it, as the portal hands
// the program one.
class PrivatePipeWire {
public:
    PrivatePipeWire() = default;
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;
    ~PrivatePipeWire() { stop(); }

    // Starts the daemon and waits until its socket takes connections.
    void start()
    {
        QVERIFY(runtime_.isValid());
        QFile config(runtime_.filePath(QStringLiteral("pipewire.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(kConfig);
        config.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), runtime_.path());
        environment.remove(QStringLiteral("PIPEWIRE_REMOTE"));
        daemon_.setProcessEnvironment(environment);
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon_.setStandardOutputFile(QProcess::nullDevice());
        // A test that crashes leaves no daemon behind.
        daemon_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        daemon_.start(QStringLiteral("pipewire"), {QStringLiteral("-c"), config.fileName()});
        QVERIFY2(daemon_.waitForStarted(10000), "the pipewire daemon did not start");
        QTRY_VERIFY2_WITH_TIMEOUT(connect().valid() || daemon_.state() != QProcess::Running,
                                  "the pipewire daemon's socket did not come up", 30000);
        QVERIFY2(daemon_.state() == QProcess::Running, "the pipewire daemon ended as it started");
    }

    // A new connection to the daemon; invalid while it does not listen.
    FileDescriptor connect() const
    {
        FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(runtime_.filePath(QStringLiteral("pipewire-0")));
        if (!socket.valid() || path.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
            return {};
        std::memcpy(address.sun_path, path.constData(), path.size());
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
            return {};
        return socket;
    }

    // Ends the daemon at once, as a crash would.
    void kill()
    {
        daemon_.kill();
        daemon_.waitForFinished(30000);
    }

    void stop()
    {
        if (daemon_.state() == QProcess::NotRunning)
            return;
        daemon_.terminate();
        if (!daemon_.waitForFinished(30000))
            kill();
    }

private:
    // The protocol, clients let in with every right, the nodes that they
    // export, and links made on request.
    static constexpr const char* kConfig = R"(
context.properties = {
    core.daemon = true
    core.name = pipewire-0
    support.dbus = false
}
context.spa-libs = {
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-access }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
]
)";

    QTemporaryDir runtime_;
    QProcess daemon_;
};
