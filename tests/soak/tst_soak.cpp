// Soak test: 100,000 ticks of the screen picker and 100,000 picking moves
// in one window on a real X server, each through the handler boundary as
// the event loop delivers them, with the event loop run every few hundred
// so that the window paints. The resident memory and the program's X
// resources (windows, pixmaps, GCs, pictures ...) must stay flat from the
// first thousand to the last.
//
// Needs an X display whose desktop has vertical stripes 8 pixels wide in two
// colours; tests/soak/run_soak.sh starts one and runs this.

#include "platform/capture/x11/XcbConnection.h"
#include "platform/capture/x11/XcbReply.h"
#include "tests/support/TintomatTestSupport.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kIterations = 100'000;
constexpr int kFirstSample = 1'000;
constexpr int kEventLoopEvery = 250;

// The allowed growth of the resident memory from the first sample to the
// last: 2 MiB, or 5 % where that is more. Past the first thousand every
// cache (fonts, glyphs, pixmaps, the allocator's arenas) is warm, and what
// is left is the allocator's wobble of some 100 KiB. A leak of 22 bytes per
// iteration already adds more than 2 MiB over the 99,000 that follow, so
// the margin lets no leak worth the name pass.
constexpr long kAllowedGrowthKiB = 2048;
constexpr long kAllowedGrowthPercent = 5;

// The sampled pixels, 16 pixels right of and below these pointer
// positions, lie on stripes of either colour.
constexpr TPoint kPointerOnFirstStripe{200, 200};
constexpr TPoint kPointerOnSecondStripe{208, 200};

// Two points of the spectrum that differ in every channel.
constexpr TPoint kSpectrumPoints[] = {{50, 60}, {150, 100}};

using XResources = std::map<QString, std::uint32_t>;

struct Footprint {
    long residentKiB = 0;
    XResources xResources;
};

struct SoakResult {
    Footprint first;
    Footprint last;
    double seconds = 0;
    // The iterations after which the channel fields held another colour
    // than before: all of them, or the run exercised less than it should.
    int newColours = 0;
};

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

QString atomName(xcb_connection_t* connection, xcb_atom_t atom)
{
    const auto reply = xcbOwned(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply)
        return QString::number(atom);
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// The resource counts, by type, that the X server holds for the client
// that created the window: the X-Resource extension's view of this process.
XResources xResourcesOfClientOwning(xcb_window_t window)
{
    XResources counts;
    xcb_connection_t* connection = qtXcbConnection();
    if (!connection)
        return counts;
    const auto clients = xcbOwned(xcb_res_query_clients_reply(connection, xcb_res_query_clients(connection), nullptr));
    if (!clients)
        return counts;
    const xcb_res_client_t* client = xcb_res_query_clients_clients(clients.get());
    const int clientCount = xcb_res_query_clients_clients_length(clients.get());
    for (int i = 0; i < clientCount; ++i, ++client) {
        if ((window & ~client->resource_mask) != client->resource_base)
            continue;
        const auto resources = xcbOwned(xcb_res_query_client_resources_reply(
            connection, xcb_res_query_client_resources(connection, client->resource_base), nullptr));
        if (!resources)
            return counts;
        const xcb_res_type_t* type = xcb_res_query_client_resources_types(resources.get());
        const int typeCount = xcb_res_query_client_resources_types_length(resources.get());
        for (int t = 0; t < typeCount; ++t, ++type)
            counts[atomName(connection, type->resource_type)] = type->count;
        break;
    }
    return counts;
}

QWindow* shownWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible())
            return window;
    return nullptr;
}

xcb_window_t shownWindowId()
{
    const QWindow* window = shownWindow();
    return window ? static_cast<xcb_window_t>(window->winId()) : XCB_NONE;
}

Footprint footprintNow()
{
    // Paint what is pending first, so that both samples see a quiet window.
    QCoreApplication::processEvents();
    return {residentKiB(), xResourcesOfClientOwning(shownWindowId())};
}

QString resourcesText(const XResources& resources)
{
    QStringList parts;
    for (const auto& [type, count] : resources)
        parts << QStringLiteral("%1 %2").arg(type).arg(count);
    return parts.join(QStringLiteral(", "));
}

// The types whose count grew, as "TYPE first -> last".
QString grownResources(const XResources& first, const XResources& last)
{
    QStringList grown;
    for (const auto& [type, count] : last) {
        const auto before = first.find(type);
        const std::uint32_t was = before == first.end() ? 0 : before->second;
        if (count > was)
            grown << QStringLiteral("%1 %2 -> %3").arg(type).arg(was).arg(count);
    }
    return grown.join(QStringLiteral(", "));
}

void printFigures(const char* phase, const SoakResult& result, long allowedKiB)
{
    const Footprint& first = result.first;
    const Footprint& last = result.last;
    std::printf("soak: %s, %d in %.1f s\n", phase, kIterations, result.seconds);
    std::printf("  VmRSS after %6d: %7ld KiB\n", kFirstSample, first.residentKiB);
    std::printf("  VmRSS after %6d: %7ld KiB   growth %+ld KiB (allowed %ld KiB)\n", kIterations, last.residentKiB,
                last.residentKiB - first.residentKiB, allowedKiB);
    std::printf("  X resources after %6d: %s\n", kFirstSample, qPrintable(resourcesText(first.xResources)));
    std::printf("  X resources after %6d: %s\n", kIterations, qPrintable(resourcesText(last.xResources)));
    std::fflush(stdout);
}

// Runs `step(i)` kIterations times, the event loop every kEventLoopEvery,
// and samples the footprint after the first kFirstSample and at the end.
SoakResult soak(const TFormTintomat& form, const std::function<void(int)>& step)
{
    SoakResult result;
    String previous = decimalFieldsText(form);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kIterations; ++i) {
        step(i);
        String now = decimalFieldsText(form);
        result.newColours += now != previous;
        previous = std::move(now);
        if ((i + 1) % kEventLoopEvery == 0)
            QCoreApplication::processEvents();
        if (i + 1 == kFirstSample)
            result.first = footprintNow();
    }
    result.last = footprintNow();
    result.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    return result;
}

} // namespace

using Phase = std::function<SoakResult(TFormTintomat&)>;
Q_DECLARE_METATYPE(Phase)

class TestSoak : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormTintomat> form;

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "the soak needs a real X server");
        TintomatTestSupport::startApplication();
        form = TintomatTestSupport::newWindow();
        QVERIFY2(shownWindow(), "no window of the program is shown");
        QVERIFY(QTest::qWaitForWindowExposed(shownWindow()));
        QVERIFY2(!xResourcesOfClientOwning(shownWindowId()).empty(), "the X server reports no resources for us");
    }

    void footprintStaysFlat_data()
    {
        QTest::addColumn<Phase>("phase");

        // The pointer alternates between the two stripes, so that every
        // tick samples a new colour and runs every cascade.
        QTest::newRow("screen picker ticks") << Phase([](TFormTintomat& window) {
            return soak(window, [&](int i) {
                const TPoint at = i % 2 ? kPointerOnSecondStripe : kPointerOnFirstStripe;
                QCursor::setPos(at.X, at.Y);
                Application->Dispatch([&] { window.pickerTimerTick(window.pickerTimer); });
            });
        });

        QTest::newRow("picking moves") << Phase([](TFormTintomat& window) {
            TImage* spectrum = window.spectrum;
            Application->Dispatch([&] {
                window.pictureMouseDown(spectrum, TMouseButton::mbLeft, ssLeft, kSpectrumPoints[1].X,
                                        kSpectrumPoints[1].Y);
            });
            const SoakResult result = soak(window, [&](int i) {
                const TPoint at = kSpectrumPoints[i % 2];
                Application->Dispatch([&] { window.pictureMouseMove(spectrum, ssLeft, at.X, at.Y); });
            });
            Application->Dispatch([&] { window.pictureMouseUp(spectrum, TMouseButton::mbLeft, 0, 1, 1); });
            return result;
        });
    }

    void footprintStaysFlat()
    {
        QFETCH(Phase, phase);
        const SoakResult result = phase(*form);
        const Footprint& first = result.first;
        const Footprint& last = result.last;
        const long allowedKiB = std::max(kAllowedGrowthKiB, first.residentKiB * kAllowedGrowthPercent / 100);
        printFigures(QTest::currentDataTag(), result, allowedKiB);

        // A screen without stripes, or a pointer that does not move, would
        // leave the cascades and most of the drawing out.
        QCOMPARE(result.newColours, kIterations);

        QVERIFY2(last.residentKiB - first.residentKiB <= allowedKiB,
                 qPrintable(QStringLiteral("VmRSS grew from %1 KiB to %2 KiB")
                                .arg(first.residentKiB)
                                .arg(last.residentKiB)));
        QCOMPARE(grownResources(first.xResources, last.xResources), QString());
        const std::vector<String> boxes = TintomatTestSupport::boxTexts();
        QVERIFY2(boxes.empty(), boxes.empty() ? "" : boxes.front().c_str());
    }
};

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
