#include "platform/capture/FileDescriptor.h"

#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <memory>

namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// The read end of a new pipe, owned by the caller; its write end is closed.
int openPipe()
{
    std::array<int, 2> ends{};
    if (::pipe(ends.data()) != 0)
        qFatal("no pipe");
    ::close(ends[1]);
    return ends[0];
}

} // namespace

// A descriptor is closed exactly once, by its last owner: a second close
// would shut whatever file the system has given that number since.
class TestFileDescriptor : public QObject {
    Q_OBJECT

private slots:
    void closesWhenItsOwnerGoes()
    {
        const int fd = openPipe();
        {
            const FileDescriptor owner(fd);
            QVERIFY(owner.valid());
            QCOMPARE(owner.get(), fd);
        }
        QVERIFY(!isOpen(fd));
    }

    void movedFromOwnerNeverClosesTheNumberAgain()
    {
        const int fd = openPipe();
        auto first = std::make_unique<FileDescriptor>(fd);
        {
            const FileDescriptor second(std::move(*first));
            QVERIFY(!first->valid());
        }
        QVERIFY(!isOpen(fd));
        // The system hands out the lowest free number: the same one again.
        const FileDescriptor reused(openPipe());
        QCOMPARE(reused.get(), fd);
        first.reset();
        QVERIFY(isOpen(fd));
    }

    void takingAnotherClosesTheOneHeld()
    {
        const int old = openPipe();
        const int next = openPipe();
        FileDescriptor owner(old);
        owner = FileDescriptor(next);
        QVERIFY(!isOpen(old));
        QCOMPARE(owner.get(), next);
        owner.reset(owner.get());
        QVERIFY(isOpen(next));
    }

    void releaseHandsItOnOpen()
    {
        const int fd = openPipe();
        {
            FileDescriptor owner(fd);
            QCOMPARE(owner.release(), fd);
            QVERIFY(!owner.valid());
        }
        QVERIFY(isOpen(fd));
        ::close(fd);
    }
};

QTEST_APPLESS_MAIN(TestFileDescriptor)
#include "tst_file_descriptor.moc"
