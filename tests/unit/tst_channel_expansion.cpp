#include "platform/capture/x11/ChannelExpansion.h"

#include <QTest>

// The 8-bit value the screen picker reports for a channel of a given width,
// as the X server itself expands it for a 16-bit (5-6-5) or 15-bit display.
class TestChannelExpansion : public QObject {
    Q_OBJECT

private slots:
    void widensAsTheServer_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        // 5 bits: 21 * 255 / 31 would truncate to 172.
        QTest::newRow("5 bits, 0") << 5 << 0 << 0;
        QTest::newRow("5 bits, 1") << 5 << 1 << 8;
        QTest::newRow("5 bits, 21") << 5 << 21 << 173;
        QTest::newRow("5 bits, 30") << 5 << 30 << 247;
        QTest::newRow("5 bits, 31") << 5 << 31 << 255;
        // 6 bits: 33 * 255 / 63 would truncate to 133.
        QTest::newRow("6 bits, 1") << 6 << 1 << 4;
        QTest::newRow("6 bits, 33") << 6 << 33 << 134;
        QTest::newRow("6 bits, 63") << 6 << 63 << 255;
        // Narrow channels repeat their bits more than once.
        QTest::newRow("3 bits, 5") << 3 << 5 << 182;
        QTest::newRow("1 bit, 1") << 1 << 1 << 255;
        QTest::newRow("8 bits, 200") << 8 << 200 << 200;
        QTest::newRow("10 bits, 1023") << 10 << 1023 << 255;
        QTest::newRow("10 bits, 514") << 10 << 514 << 128;
    }

    void widensAsTheServer()
    {
        QFETCH(int, bits);
        QFETCH(int, value);
        QFETCH(int, expected);
        QCOMPARE(expandedToEightBits(static_cast<std::uint32_t>(value), bits), expected);
    }

    // Every value of a 5- or 6-bit channel lands where the server's 16-bit
    // colour, value * 65535 / max, puts it in its top byte.
    void agreesWithTheServersSixteenBitScale()
    {
        for (int bits : {5, 6}) {
            const std::uint32_t max = (1u << bits) - 1u;
            for (std::uint32_t value = 0; value <= max; ++value)
                QCOMPARE(expandedToEightBits(value, bits), static_cast<int>(value * 65535u / max >> 8));
        }
    }
};

QTEST_APPLESS_MAIN(TestChannelExpansion)
#include "tst_channel_expansion.moc"
