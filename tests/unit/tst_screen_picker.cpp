#include "ControlWidget.h"
#include "tests/support/TintomatTestSupport.h"
#include "ui/ScreenPickerGeometry.h"

#include "platform/testing/BackendOverride.h"
#include "platform/testing/TestHooks.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/capture/TDeviceContext.h"
#include "platform/runtime/TScreen.h"
#include "platform/capture/ScreenCaptureLoader.h"

#include <QCursor>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <vector>

using ColourRule = std::function<TColor(int x, int y)>;
using Monitors = std::vector<TRect>;

Q_DECLARE_METATYPE(ColourRule)
Q_DECLARE_METATYPE(Monitors)
Q_DECLARE_METATYPE(TPoint)
Q_DECLARE_METATYPE(Qt::MouseButton)
Q_DECLARE_METATYPE(ScreenCapture::Status)

namespace {

constexpr TColor kCornflower = RGB(0x33, 0x66, 0xCC);
constexpr TColor kOrange = RGB(250, 140, 20);

bool onAnyMonitor(const Monitors& monitors, int x, int y)
{
    for (const TRect& m : monitors)
        if (x >= m.Left && x < m.Right && y >= m.Top && y < m.Bottom)
            return true;
    return false;
}

// A screen of known pixels with the pointer wherever the test puts it, in
// whatever state the test puts it. It records every rectangle read and how
// often a session was started and stopped.
class TestScreen : public ScreenCapture {
public:
    Monitors monitorList{Rect(0, 0, 1920, 1080)};
    ColourRule colourAt = [](int, int) { return kCornflower; };
    TPoint pointer{100, 100};
    Status state = Status::Ready;
    String failure = "Der Bildschirm kann nicht gelesen werden: Zugriff verweigert.";
    // Whether a read gets pixels; without, the session stays in its state,
    // as where a frame has not come.
    bool pixelsCome = true;
    // Fetches held back until the test delivers them, as a backend that
    // waits for the compositor does.
    bool deferFetches = false;
    std::vector<std::pair<TRect, Delivery>> deferred;
    int starts = 0;
    int stops = 0;
    int hotSpotQueries = 0;
    std::vector<TRect> reads;
    // Runs at the start of each read, as a backend's own thread may change
    // what it knows between a tick's question and its read.
    std::function<void()> duringRead;

    void start() override { ++starts; }
    void stop() override { ++stops; }
    Status status() override { return state; }
    String failureText() const override { return failure; }
    TPoint hotSpot() override
    {
        ++hotSpotQueries;
        return pointer;
    }
    Monitors monitors() override { return monitorList; }
    bool read(const TRect& rect, std::vector<TColor>& pixels) override
    {
        reads.push_back(rect);
        if (duringRead)
            duringRead();
        if (!pixelsCome)
            return false;
        // Off its monitors, as it knows them now, it gives white, as the
        // portal's backend does.
        pixels.clear();
        for (int y = rect.Top; y < rect.Bottom; ++y)
            for (int x = rect.Left; x < rect.Right; ++x)
                pixels.push_back(onAnyMonitor(monitorList, x, y) ? colourAt(x, y) : clWhite);
        return true;
    }
    void fetch(const TRect& rect, const Delivery& deliver) override
    {
        if (deferFetches)
            deferred.emplace_back(rect, deliver);
        else
            ScreenCapture::fetch(rect, deliver);
    }
    // Hands the pixels of the index-th deferred fetch over, as from the
    // event loop.
    void deliverDeferred(std::size_t index)
    {
        std::vector<TColor> pixels;
        read(deferred.at(index).first, pixels);
        deferred.at(index).second(pixels);
    }
};

// Every pixel differs from its neighbours in red and green, and blue
// mixes both, so a shifted, flipped or swapped copy shows.
TColor coordinates(int x, int y) { return RGB(x & 0xFF, y & 0xFF, (x + y) & 0xFF); }

// The first magnifier pixel that differs from what the rule expects, or an
// empty text.
QString firstMagnifierDifference(TFormTintomat& form, const std::function<TColor(int x, int y)>& expected)
{
    TCanvas& canvas = form.magnifier->Canvas();
    for (int y = 0; y < kMagnifierSize; ++y)
        for (int x = 0; x < kMagnifierSize; ++x)
            if (canvas.Pixel(x, y) != expected(x, y))
                return QStringLiteral("(%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(rgbText(canvas.Pixel(x, y)), rgbText(expected(x, y)));
    return {};
}

std::vector<TColor> magnifierPixels(TFormTintomat& form)
{
    std::vector<TColor> pixels;
    for (int y = 0; y < kMagnifierSize; ++y)
        for (int x = 0; x < kMagnifierSize; ++x)
            pixels.push_back(form.magnifier->Canvas().Pixel(x, y));
    return pixels;
}

} // namespace

class TestScreenPicker : public QObject {
    Q_OBJECT

    std::shared_ptr<TestScreen> screen;
    std::optional<ScreenCaptureOverride> screenStandIn;

private slots:
    void initTestCase() { TintomatTestSupport::startApplication(); }

    void init()
    {
        screen = std::make_shared<TestScreen>();
        screenStandIn.emplace(screen);
    }

    void cleanup()
    {
        screenStandIn.reset();
        TestHooks::SimulateNoTimersLeft(false);
        Screen->SetCursor(crDefault);
    }

    void tickSamplesAndMagnifiesAroundTheHotSpot_data()
    {
        QTest::addColumn<Monitors>("monitors");
        QTest::addColumn<TPoint>("hotSpot");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<TRect>("squareRead");

        const Monitors one{Rect(0, 0, 1920, 1080)};
        // Two monitors of different heights leave a gap below the left one.
        const Monitors two{Rect(0, 0, 1280, 1024), Rect(1280, 0, 2560, 1440)};
        QTest::newRow("hot spot (100, 100) samples (116, 116), square (96, 96) to (135, 135)")
            << one << TPoint{100, 100} << "116 116 232" << Rect(96, 96, 136, 136);
        QTest::newRow("rows and columns are not swapped")
            << one << TPoint{100, 90} << "116 106 222" << Rect(96, 86, 136, 126);
        QTest::newRow("top-left corner: the off-screen part of the square is filled")
            << one << TPoint{0, 0} << "16 16 32" << Rect(0, 0, 36, 36);
        QTest::newRow("sample off the screen's right edge gives 255 three times")
            << one << TPoint{1910, 500} << "255 255 255" << Rect(1906, 496, 1920, 536);
        QTest::newRow("sample off the bottom-right corner gives 255 three times")
            << one << TPoint{1919, 1079} << "255 255 255" << Rect(1915, 1075, 1920, 1080);
        QTest::newRow("second monitor: the gap below the first one is off the screen")
            << two << TPoint{1270, 1010} << QString(decimalTexts(coordinates(1286, 1026)))
            << Rect(1266, 1006, 1306, 1046);
        QTest::newRow("sample in the gap between monitors gives 255 three times")
            << two << TPoint{1000, 1100} << "255 255 255" << Rect(996, 1096, 1036, 1136);
    }

    void tickSamplesAndMagnifiesAroundTheHotSpot()
    {
        QFETCH(Monitors, monitors);
        QFETCH(TPoint, hotSpot);
        QFETCH(QString, fields);
        QFETCH(TRect, squareRead);
        screen->monitorList = monitors;
        screen->colourAt = coordinates;
        screen->pointer = hotSpot;
        auto form = TintomatTestSupport::newWindow();

        tickPicker(*form);

        QCOMPARE(fieldsOf(*form), fields);
        // Only what the tick needs is read, once: the square that holds the
        // sampled pixel, as far as it lies on the monitors.
        QVERIFY(screen->reads == std::vector<TRect>{squareRead});
        const QString difference = firstMagnifierDifference(*form, [&](int x, int y) {
            if (x == kCrosshairLine || y == kCrosshairLine)
                return clBlack;
            const int screenX = hotSpot.X + kSquareStart + x / kMagnification;
            const int screenY = hotSpot.Y + kSquareStart + y / kMagnification;
            return onAnyMonitor(monitors, screenX, screenY) ? coordinates(screenX, screenY)
                                                            : TDeviceContext::kOffScreenColour;
        });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QVERIFY(TintomatTestSupport::boxTexts().empty());
    }

    void uniformScreenShowsItsColourWithACrosshair_data()
    {
        QTest::addColumn<TColor>("colour");
        QTest::addColumn<QString>("html");
        QTest::newRow("#3366CC") << kCornflower << "#3366CC";
        QTest::newRow("white") << clWhite << "#FFFFFF";
        QTest::newRow("orange") << kOrange << "#FA8C14";
    }

    void uniformScreenShowsItsColourWithACrosshair()
    {
        QFETCH(TColor, colour);
        QFETCH(QString, html);
        screen->colourAt = [colour](int, int) { return colour; };
        auto form = TintomatTestSupport::newWindow();

        tickPicker(*form);

        QCOMPARE(fieldsOf(*form), decimalTexts(colour));
        QCOMPARE(QString::fromStdString(form->htmlField->Text()), html);
        const QString difference = firstMagnifierDifference(
            *form, [&](int x, int y) { return x == kCrosshairLine || y == kCrosshairLine ? clBlack : colour; });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The crosshair leaves the sampled block's top-left pixel alone.
        QCOMPARE(rgbText(form->magnifier->Canvas().Pixel(kSampledBlockStart, kSampledBlockStart)), rgbText(colour));
    }

    void sampleEqualToTheFieldsChangesOnlyTheMagnifier()
    {
        screen->colourAt = [](int x, int) { return x < 1000 ? kOrange : kCornflower; };
        auto form = TintomatTestSupport::newWindow();
        tickPicker(*form);
        QCOMPARE(fieldsOf(*form), decimalTexts(kOrange));
        const ChangeCounter changes(*form);

        // The sampled pixel stays orange, but the square now reaches into the
        // blue half of the screen.
        screen->pointer = {1000 - kSampleOffset - kSquareSize / 4, 100};
        tickPicker(*form);

        QCOMPARE(changes.decimalFields(), 0);
        QCOMPARE(fieldsOf(*form), decimalTexts(kOrange));
        QCOMPARE(rgbText(form->magnifier->Canvas().Pixel(kMagnifierSize - 1, 0)), rgbText(kCornflower));
        QCOMPARE(rgbText(form->magnifier->Canvas().Pixel(kSampledBlockStart, kSampledBlockStart)), rgbText(kOrange));
    }

    void pressStartsAndReleaseEndsPicking()
    {
        auto form = TintomatTestSupport::newWindow();
        QVERIFY(!form->pickerTimer->Enabled());
        QCOMPARE(form->pickerTimer->Interval(), 55);

        pressPicker(*form);

        QVERIFY(form->pickerTimer->Enabled());
        QCOMPARE(screen->starts, 1);
        QCOMPARE(Screen->Cursor(), 1);
        const QCursor* shown = QGuiApplication::overrideCursor();
        QVERIFY(shown);
        // The cursor's hot spot is the pointer; it marks the sampled spot,
        // 16 pixels right and below, with a square whose middle is clear.
        QCOMPARE(shown->hotSpot(), QPoint(7, 7));
        const QImage picture = shown->pixmap().toImage();
        QCOMPARE(picture.size(), QSize(32, 32));
        QCOMPARE(qAlpha(picture.pixel(7 + kSampleOffset, 7 + kSampleOffset)), 0);
        QCOMPARE(qAlpha(picture.pixel(7 + kSampleOffset + 4, 7 + kSampleOffset)), 255);
        QCOMPARE(qAlpha(picture.pixel(7, 7)), 255);

        // Released before the first interval is over, no tick has run.
        releasePicker(*form);

        QVERIFY(!form->pickerTimer->Enabled());
        QCOMPARE(Screen->Cursor(), crDefault);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(screen->stops, 1);
        QVERIFY(screen->reads.empty());
        QCOMPARE(fieldsOf(*form), QString("0 0 0"));
        QVERIFY(!form->magnifier->HasPicture());
        QVERIFY(TintomatTestSupport::boxTexts().empty());
    }

    void tickThatGetsNoPixelsWritesNothing()
    {
        auto form = TintomatTestSupport::newWindow();
        pressPicker(*form);
        screen->colourAt = [](int, int) { return kOrange; };
        tickPicker(*form);
        QCOMPARE(fieldsOf(*form), decimalTexts(kOrange));
        const std::vector<TColor> magnified = magnifierPixels(*form);

        // No white in the fields, no black in the magnifier, no box: the last
        // sample stays.
        screen->pixelsCome = false;
        screen->colourAt = [](int, int) { return kCornflower; };
        for (int tick = 1; tick < kTicksWithoutPixelsBeforeBox; ++tick)
            tickPicker(*form);

        QCOMPARE(fieldsOf(*form), decimalTexts(kOrange));
        QVERIFY(magnifierPixels(*form) == magnified);
        QVERIFY(TintomatTestSupport::boxTexts().empty());
        QVERIFY(form->pickerTimer->Enabled());

        // Pixels again: the count of ticks without starts afresh.
        screen->pixelsCome = true;
        tickPicker(*form);
        QCOMPARE(fieldsOf(*form), decimalTexts(kCornflower));
        screen->pixelsCome = false;
        for (int tick = 1; tick < kTicksWithoutPixelsBeforeBox; ++tick)
            tickPicker(*form);
        QVERIFY(TintomatTestSupport::boxTexts().empty());
        releasePicker(*form);
    }

    void dragWithoutPixelsForTwoSecondsSaysWhyOnce()
    {
        screen->pixelsCome = false;
        screen->failure = "Der Bildschirm kann nicht gelesen werden: PipeWire antwortet nicht.";
        auto form = TintomatTestSupport::newWindow();
        pressPicker(*form);

        for (int tick = 0; tick < kTicksWithoutPixelsBeforeBox; ++tick)
            tickPicker(*form);
        QVERIFY(TintomatTestSupport::boxTexts().empty());
        tickPicker(*form);

        QCOMPARE(TintomatTestSupport::boxTexts(), std::vector<String>{screen->failure});
        QVERIFY(!form->pickerTimer->Enabled());
        QCOMPARE(fieldsOf(*form), QString("0 0 0"));
        QVERIFY(!form->magnifier->HasPicture());
        // Picking is over with the box, whether or not a release comes.
        QCOMPARE(screen->stops, 1);
        QCOMPARE(Screen->Cursor(), crDefault);
        releasePicker(*form);

        // The next press counts from nothing again.
        pressPicker(*form);
        tickPicker(*form);
        QCOMPARE(TintomatTestSupport::boxTexts().size(), std::size_t{1});
        releasePicker(*form);
    }

    void pixelsThatComeLaterFinishTheirOwnTickOnly()
    {
        screen->deferFetches = true;
        screen->colourAt = coordinates;
        auto form = TintomatTestSupport::newWindow();
        pressPicker(*form);

        // The tick asks and returns; its pixels come from the event loop.
        tickPicker(*form);
        QCOMPARE(screen->deferred.size(), std::size_t{1});
        QCOMPARE(screen->deferred[0].first, magnifiedSquare(screen->pointer));
        QCOMPARE(fieldsOf(*form), QString("0 0 0"));
        QVERIFY(!form->magnifier->HasPicture());
        {
            const ChangeCounter changes(*form);
            screen->deliverDeferred(0);
            QCOMPARE(changes.decimalFields(), 3);
        }
        QCOMPARE(fieldsOf(*form), QString(decimalTexts(coordinates(116, 116))));
        QCOMPARE(rgbText(form->magnifier->Canvas().Pixel(kSampledBlockStart, kSampledBlockStart)), rgbText(coordinates(116, 116)));
        QCOMPARE(rgbText(form->magnifier->Canvas().Pixel(kCrosshairLine, kSampledBlockStart)), rgbText(clBlack));

        // The pointer moves on: pixels for an earlier tick that come after
        // the next one was asked for are stale and write nothing.
        screen->pointer = {300, 200};
        tickPicker(*form);
        screen->pointer = {500, 400};
        tickPicker(*form);
        screen->deliverDeferred(1);
        QCOMPARE(fieldsOf(*form), QString(decimalTexts(coordinates(116, 116))));
        screen->deliverDeferred(2);
        QCOMPARE(fieldsOf(*form), QString(decimalTexts(coordinates(516, 416))));

        // Nor do pixels that come after the release.
        screen->pointer = {700, 600};
        tickPicker(*form);
        releasePicker(*form);
        screen->deliverDeferred(3);
        QCOMPARE(fieldsOf(*form), QString(decimalTexts(coordinates(516, 416))));
        QVERIFY(TintomatTestSupport::boxTexts().empty());

        // Nor do pixels that come after the window is gone, mid-drag.
        pressPicker(*form);
        tickPicker(*form);
        form.reset();
        screen->deliverDeferred(4);
    }

    void hotSpotsFarOffEveryScreenGiveWhite_data()
    {
        QTest::addColumn<TPoint>("hotSpot");
        QTest::newRow("near the largest coordinate") << TPoint{INT_MAX - 3, INT_MAX};
        QTest::newRow("near the smallest coordinate") << TPoint{INT_MIN, INT_MIN + 2};
        QTest::newRow("one far off, one on the screen") << TPoint{100, INT_MAX - 20};
    }

    void hotSpotsFarOffEveryScreenGiveWhite()
    {
        QFETCH(TPoint, hotSpot);
        screen->pointer = hotSpot;
        auto form = TintomatTestSupport::newWindow();

        tickPicker(*form);

        QCOMPARE(fieldsOf(*form), QString("255 255 255"));
        QVERIFY(screen->reads.empty());
        const QString difference = firstMagnifierDifference(*form, [](int x, int y) {
            return x == kCrosshairLine || y == kCrosshairLine ? clBlack : TDeviceContext::kOffScreenColour;
        });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // What a backend knows may change between a tick's read and its
    // sampling: a stream that ends on its own thread, outputs that come and
    // go. Pixels read while the session was Ready are the screen's, and the
    // tick samples them whatever the session says by then; where the
    // monitors changed meanwhile, the backend may have read them for other
    // monitors than the tick asked about, and the tick has no pixels.
    void tickWhoseBackendChangesMeanwhile_data()
    {
        QTest::addColumn<bool>("later");
        QTest::addColumn<ScreenCapture::Status>("statusThen");
        QTest::addColumn<Monitors>("monitorsThen");
        QTest::addColumn<bool>("sampled");
        const Monitors same{Rect(0, 0, 1920, 1080)};
        for (const bool later : {false, true}) {
            const char* when = later ? "from the event loop" : "at once";
            QTest::addRow("the session fails, pixels %s", when)
                << later << ScreenCapture::Status::Failed << same << true;
            QTest::addRow("the session waits again, pixels %s", when)
                << later << ScreenCapture::Status::Pending << same << true;
            QTest::addRow("every monitor gone, pixels %s", when)
                << later << ScreenCapture::Status::Ready << Monitors{} << false;
            QTest::addRow("the monitor moved away, pixels %s", when)
                << later << ScreenCapture::Status::Ready << Monitors{Rect(1920, 0, 3840, 1080)} << false;
        }
    }

    void tickWhoseBackendChangesMeanwhile()
    {
        QFETCH(bool, later);
        QFETCH(ScreenCapture::Status, statusThen);
        QFETCH(Monitors, monitorsThen);
        QFETCH(bool, sampled);
        screen->colourAt = coordinates;
        screen->deferFetches = later;
        auto form = TintomatTestSupport::newWindow();
        pressPicker(*form);
        const auto change = [&] {
            screen->state = statusThen;
            screen->monitorList = monitorsThen;
        };
        if (later) {
            tickPicker(*form);
            change();
            screen->deliverDeferred(0);
        } else {
            screen->duringRead = change;
            tickPicker(*form);
        }

        QVERIFY(TintomatTestSupport::boxTexts().empty());
        if (!sampled) {
            QCOMPARE(fieldsOf(*form), QString("0 0 0"));
            QVERIFY(!form->magnifier->HasPicture());
            releasePicker(*form);
            return;
        }
        QCOMPARE(fieldsOf(*form), QString(decimalTexts(coordinates(116, 116))));
        const QString difference = firstMagnifierDifference(*form, [](int x, int y) {
            return x == kCrosshairLine || y == kCrosshairLine
                       ? clBlack
                       : coordinates(100 + kSquareStart + x / kMagnification, 100 + kSquareStart + y / kMagnification);
        });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        releasePicker(*form);
    }

    // A backend that knows no monitor at the moment, as before an output's
    // first events or while a stream has none, cannot say whether a point is
    // on the screen: such a tick has no pixels, not white.
    void tickWhileTheBackendKnowsNoMonitorWritesNothing()
    {
        auto form = TintomatTestSupport::newWindow();
        pressPicker(*form);
        screen->colourAt = [](int, int) { return kOrange; };
        tickPicker(*form);
        QCOMPARE(fieldsOf(*form), decimalTexts(kOrange));
        const std::vector<TColor> magnified = magnifierPixels(*form);

        screen->monitorList.clear();
        for (int tick = 0; tick < kTicksWithoutPixelsBeforeBox; ++tick)
            tickPicker(*form);
        QCOMPARE(fieldsOf(*form), decimalTexts(kOrange));
        QVERIFY(magnifierPixels(*form) == magnified);
        QVERIFY(TintomatTestSupport::boxTexts().empty());

        // It counts as a tick without pixels: 2 s of them say why.
        tickPicker(*form);
        QCOMPARE(TintomatTestSupport::boxTexts(), std::vector<String>{screen->failure});
        releasePicker(*form);
    }

    void tickWhileThePickingSessionIsPendingSamplesNothing()
    {
        screen->state = ScreenCapture::Status::Pending;
        auto form = TintomatTestSupport::newWindow();
        pressPicker(*form);

        tickPicker(*form);
        tickPicker(*form);

        QCOMPARE(screen->hotSpotQueries, 0);
        QVERIFY(screen->reads.empty());
        QCOMPARE(fieldsOf(*form), QString("0 0 0"));
        QVERIFY(!form->magnifier->HasPicture());
        QVERIFY(TintomatTestSupport::boxTexts().empty());
        QVERIFY(form->pickerTimer->Enabled());

        // The first frame has come: the next tick samples it.
        screen->state = ScreenCapture::Status::Ready;
        tickPicker(*form);
        QCOMPARE(fieldsOf(*form), decimalTexts(kCornflower));
        releasePicker(*form);
    }

    void failedSessionShowsItsReasonOnceAndTheNextPressStartsAgain()
    {
        screen->state = ScreenCapture::Status::Failed;
        auto form = TintomatTestSupport::newWindow();
        pressPicker(*form);

        tickPicker(*form);

        QCOMPARE(TintomatTestSupport::boxTexts(), std::vector<String>{screen->failure});
        QVERIFY(!form->pickerTimer->Enabled());
        QVERIFY(screen->reads.empty());
        QCOMPARE(fieldsOf(*form), QString("0 0 0"));
        // Picking is over with the box, whether or not a release comes.
        QCOMPARE(screen->stops, 1);
        QCOMPARE(Screen->Cursor(), crDefault);

        releasePicker(*form);

        // The desktop grants the screen this time.
        screen->state = ScreenCapture::Status::Ready;
        pressPicker(*form);
        QCOMPARE(screen->starts, 2);
        QVERIFY(form->pickerTimer->Enabled());
        tickPicker(*form);
        QCOMPARE(fieldsOf(*form), decimalTexts(kCornflower));
        QCOMPARE(TintomatTestSupport::boxTexts().size(), std::size_t{1});
        releasePicker(*form);
    }

    void backendIsTheOneForcedOrTheOneThatSuitsTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("forced");
        QTest::addColumn<QString>("failure");
        const QString nothingReads = "Der Bildschirm kann auf dieser Arbeitsfläche nicht gelesen werden.";
        QTest::newRow("offscreen desktop: nothing reads it") << QByteArray() << nothingReads;
        QTest::newRow("null forced") << QByteArray("null") << nothingReads;
        QTest::newRow("a backend not built in") << QByteArray("no-such-capture") << nothingReads;
        QTest::newRow("wlroots forced where no compositor answers") << QByteArray("wlroots") << nothingReads;
        const auto backends = ScreenCaptureBackends();
        if (std::any_of(backends.begin(), backends.end(), [](const auto& b) { return QByteArray(b.name) == "x11"; }))
            QTest::newRow("x11 forced without an X server")
                << QByteArray("x11") << "Der Bildschirm kann nicht gelesen werden: keine Verbindung zum X-Server.";
    }

    void backendIsTheOneForcedOrTheOneThatSuitsTheDesktop()
    {
        QFETCH(QByteArray, forced);
        QFETCH(QString, failure);
        const QByteArray kept = qgetenv("TINTOMAT_SCREEN_CAPTURE");
        qputenv("TINTOMAT_SCREEN_CAPTURE", forced);
        // No compositor answers here, also where the tests run inside one.
        const QByteArray keptWayland = qgetenv("WAYLAND_DISPLAY");
        qputenv("WAYLAND_DISPLAY", "tintomat-no-such-display");
        if (forced == "no-such-capture")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no-such-capture"));
        const std::shared_ptr<ScreenCapture> capture = LoadScreenCapture();
        qputenv("TINTOMAT_SCREEN_CAPTURE", kept);
        if (keptWayland.isNull())
            qunsetenv("WAYLAND_DISPLAY");
        else
            qputenv("WAYLAND_DISPLAY", keptWayland);

        capture->start();
        QCOMPARE(capture->status(), ScreenCapture::Status::Failed);
        QCOMPARE(QString::fromStdString(capture->failureText()), failure);
        std::vector<TColor> pixels;
        QVERIFY(!capture->read(Rect(0, 0, 1, 1), pixels));
        capture->stop();
    }

    void applicationPicksTheBackendAtStartUp()
    {
        screenStandIn.reset();
        // The tests run on the offscreen platform, which nothing reads.
        QCOMPARE(QString::fromStdString(CurrentScreenCapture()->failureText()),
                 QString("Der Bildschirm kann auf dieser Arbeitsfläche nicht gelesen werden."));
        auto form = TintomatTestSupport::newWindow();
        pressPicker(*form);
        tickPicker(*form);
        QCOMPARE(TintomatTestSupport::boxTexts(),
                 std::vector<String>{"Der Bildschirm kann auf dieser Arbeitsfläche nicht gelesen werden."});
        releasePicker(*form);
    }

    void noTimerLeftLeavesTheCursorAlone()
    {
        auto form = TintomatTestSupport::newWindow();
        TestHooks::SimulateNoTimersLeft(true);

        pressPicker(*form);

        QCOMPARE(TintomatTestSupport::boxTexts(), std::vector<String>{"Nicht genügend Timer verfügbar."});
        QVERIFY(!form->pickerTimer->Enabled());
        QCOMPARE(Screen->Cursor(), crDefault);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void onlyALeftPressCapturesThePointer_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("pickingAfterReleaseOutside");
        QTest::newRow("left press: a release outside the window ends picking") << Qt::LeftButton << false;
        QTest::newRow("right press: a release outside the window leaves picking on") << Qt::RightButton << true;
        QTest::newRow("middle press: a release outside the window leaves picking on") << Qt::MiddleButton << true;
    }

    void onlyALeftPressCapturesThePointer()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, pickingAfterReleaseOutside);
        auto form = TintomatTestSupport::newWindow();
        QWidget* picker = widgetOfControl(*form->pickerButton);
        const QPoint outsideTheWindow = picker->mapFrom(picker->window(), QPoint(-200, -200));

        QTest::mousePress(picker, button);
        QVERIFY(form->pickerTimer->Enabled());
        // The display sends the release to the window that had the press.
        QTest::mouseRelease(picker, button, {}, outsideTheWindow);

        QCOMPARE(form->pickerTimer->Enabled(), pickingAfterReleaseOutside);
        QCOMPARE(Screen->Cursor(), pickingAfterReleaseOutside ? 1 : crDefault);
        // The next release over the picker button ends picking in any case.
        QTest::mouseRelease(picker, button);
        QVERIFY(!form->pickerTimer->Enabled());
        QCOMPARE(Screen->Cursor(), crDefault);
    }
};

QTEST_MAIN(TestScreenPicker)
#include "tst_screen_picker.moc"
