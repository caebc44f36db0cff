// The three gradient bars: their pixels, the selector rule, and when they
// reach the screen.

#include "LayerProbe.h"
#include "tests/support/TintomatTestSupport.h"

#include <QTest>

#include <climits>

namespace {

// A colour no bar of the tests' colours contains.
constexpr TColor kSentinel = RGB(1, 2, 3);

// Gives null when the form has no component of that name or it is not a paint box. The callers
// dereference the result at once, so the name must be one of kBars.
TPaintBox* bar(const TFormTintomat& form, const QString& name)
{
    return dynamic_cast<TPaintBox*>(form.FindComponent(name.toStdString()));
}

// Marks the canvas so that a test can tell a bar that was drawn from one that was left alone. It
// has to run after the track bars are set, since moving them may draw.
void fillWithSentinel(TPaintBox& box)
{
    TCanvas& canvas = box.Canvas();
    canvas.Brush.Color = kSentinel;
    canvas.FillRect(box.ClientRect());
}

bool holdsOnly(TPaintBox& box, TColor colour)
{
    // Goes over the full width and height, so a single pixel drawn into the box is enough to
    // return false.
    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < box.Width(); ++x)
            if (box.Canvas().Pixel(x, y) != colour)
                return false;
    return true;
}

// The colour of column i of a bar at the given colour: its own channel at
// 2 i, the other two as they stand.
TColor expectedColumn(const QString& name, int column, int red, int green, int blue)
{
    if (name == "pbhRed")
        return RGB(2 * column, green, blue);
    if (name == "pbhGreen")
        return RGB(red, 2 * column, blue);
    // Taken for every name other than the red and green bars, so a misspelt name is judged as the
    // blue bar.
    return RGB(red, green, 2 * column);
}

// True when every row of the box is the bar of the given colour.
bool showsBar(TPaintBox& box, const QString& name, int red, int green, int blue)
{
    // Checks 128 columns, 0 to 127. With steps of two the last one reaches 254, so the full 255
    // never appears in a bar.
    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < 128; ++x)
            if (box.Canvas().Pixel(x, y) != expectedColumn(name, x, red, green, blue))
                return false;
    return true;
}

// The order red, green, blue is relied on: the test that moves one channel uses the same index for
// the name, the saved pixels and the track bar.
const QStringList kBars{"pbhRed", "pbhGreen", "pbhBlue"};

} // namespace

// Most slots open the window with newWindow(false) and read the canvases. The ones about paint
// events and the screen use newWindow() and wait until the window is exposed, as nothing can be
// grabbed or repainted before that.
class TestGradientBars : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void barColumns_data();
    void barColumns();
    void everyRowEqualsRowZero_data();
    void everyRowEqualsRowZero();
    void barDoesNotDependOnItsOwnChannel_data();
    void barDoesNotDependOnItsOwnChannel();
    void selectorRule_data();
    void selectorRule();
    void paintEventRedrawsOnlyItsOwnBar_data();
    void paintEventRedrawsOnlyItsOwnBar();
    void drawingOutsidePaintReachesTheScreenBeforeTheHandlerReturns();
    void drawingOutsidePaintLooksAsTheWindowPaintsIt();
};

void TestGradientBars::initTestCase() { TintomatTestSupport::startApplication(); }

void TestGradientBars::barColumns_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("column");
    QTest::addColumn<TColor>("expected");

    // In a bar's own channel the track bar's value is ignored: red is 255 here, yet column 0 of
    // the red bar has red 0, while green and blue stay at 255.
    QTest::newRow("white: red bar column 0") << 255 << 255 << 255 << "pbhRed" << 0 << RGB(0, 255, 255);
    QTest::newRow("white: red bar column 127") << 255 << 255 << 255 << "pbhRed" << 127 << RGB(254, 255, 255);
    QTest::newRow("white: green bar column 0") << 255 << 255 << 255 << "pbhGreen" << 0 << RGB(255, 0, 255);
    QTest::newRow("white: green bar column 127") << 255 << 255 << 255 << "pbhGreen" << 127 << RGB(255, 254, 255);
    QTest::newRow("white: blue bar column 0") << 255 << 255 << 255 << "pbhBlue" << 0 << RGB(255, 255, 0);
    QTest::newRow("white: blue bar column 127") << 255 << 255 << 255 << "pbhBlue" << 127 << RGB(255, 255, 254);
    // Column 64 stands for 2 * 64 = 128 in green; red 10 and blue 30 come from the track bars.
    QTest::newRow("(10, 20, 30): green bar column 64") << 10 << 20 << 30 << "pbhGreen" << 64 << RGB(10, 128, 30);
    QTest::newRow("(10, 20, 30): blue bar column 127") << 10 << 20 << 30 << "pbhBlue" << 127 << RGB(10, 20, 254);
    QTest::newRow("(10, 20, 30): red bar column 1") << 10 << 20 << 30 << "pbhRed" << 1 << RGB(2, 20, 30);
    QTest::newRow("black: red bar ends at (254, 0, 0)") << 0 << 0 << 0 << "pbhRed" << 127 << RGB(254, 0, 0);
}

void TestGradientBars::barColumns()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QString, bar);
    QFETCH(int, column);
    QFETCH(TColor, expected);

    auto form = TintomatTestSupport::newWindow(false);
    // The track bars come first because the bars take their two fixed channels from them at the
    // time of drawing.
    setTrackBarsDirectly(*form, RGB(red, green, blue));
    form->paintGradientBars(GradientBars::All);

    // The leading colons are needed: the fetched variable bar hides the function of the same name.
    // Comparing as text makes a failure print readable colours.
    QCOMPARE(rgbText(::bar(*form, bar)->Canvas().Pixel(column, 0)), rgbText(expected));
}

void TestGradientBars::everyRowEqualsRowZero_data()
{
    QTest::addColumn<QString>("bar");
    for (const QString& name : kBars)
        QTest::newRow(qPrintable(name)) << name;
}

void TestGradientBars::everyRowEqualsRowZero()
{
    QFETCH(QString, bar);

    auto form = TintomatTestSupport::newWindow(false);
    setTrackBarsDirectly(*form, RGB(10, 20, 30));
    TPaintBox& box = *::bar(*form, bar);
    // Without this, rows left over from an earlier drawing could pass for freshly drawn ones.
    fillWithSentinel(box);
    form->paintGradientBars(GradientBars::All);

    QCOMPARE(box.Height(), 5);
    for (int y = 1; y < box.Height(); ++y)
        for (int x = 0; x < 128; ++x)
            if (box.Canvas().Pixel(x, y) != box.Canvas().Pixel(x, 0))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs from row 0").arg(x).arg(y)));
    // Equal rows could all be equally wrong, so the colours themselves are checked as well.
    QVERIFY(showsBar(box, bar, 10, 20, 30));
}

void TestGradientBars::barDoesNotDependOnItsOwnChannel_data()
{
    QTest::addColumn<int>("moved"); // 0 red, 1 green, 2 blue

    QTest::newRow("moving red keeps the red bar, changes the others") << 0;
    QTest::newRow("moving green keeps the green bar, changes the others") << 1;
    QTest::newRow("moving blue keeps the blue bar, changes the others") << 2;
}

void TestGradientBars::barDoesNotDependOnItsOwnChannel()
{
    QFETCH(int, moved);

    auto form = TintomatTestSupport::newWindow(false);
    setTrackBarsDirectly(*form, RGB(10, 20, 30));
    QList<QList<TColor>> before;
    for (const QString& name : kBars) {
        QList<TColor> row;
        for (int x = 0; x < 128; ++x)
            row << bar(*form, name)->Canvas().Pixel(x, 0);
        // One saved row per bar is enough, because every row of a bar is the same.
        before << row;
    }

    TTrackBar* bars[] = {form->redTrackBar, form->greenTrackBar, form->blueTrackBar};
    // 200 differs from 10, 20 and 30, so whichever channel moves really changes. Moving red turns
    // column 0 of the green bar from (10, 0, 30) into (200, 0, 30), while the red bar still
    // depends on 20 and 30 alone. No paint call follows: the move itself has to redraw the bars.
    bars[moved]->SetPosition(200);

    for (int i = 0; i < 3; ++i) {
        QList<TColor> row;
        for (int x = 0; x < 128; ++x)
            row << bar(*form, kBars[i])->Canvas().Pixel(x, 0);
        if (i == moved)
            QVERIFY2(row == before[i], qPrintable(kBars[i] + " changed"));
        else
            QVERIFY2(row != before[i], qPrintable(kBars[i] + " stayed"));
    }
}

void TestGradientBars::selectorRule_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QStringList>("drawn");

    QTest::newRow("0 draws all three") << 0 << kBars;
    QTest::newRow("1 draws the red bar") << 1 << QStringList{"pbhRed"};
    QTest::newRow("2 draws the green bar") << 2 << QStringList{"pbhGreen"};
    QTest::newRow("3 draws the blue bar") << 3 << QStringList{"pbhBlue"};
    QTest::newRow("-1 draws nothing") << -1 << QStringList{};
    QTest::newRow("4 draws nothing") << 4 << QStringList{};
    // An extreme value shows up a selector that is used in arithmetic or as an index without a
    // check of its range.
    QTest::newRow("the smallest integer draws nothing") << INT_MIN << QStringList{};
}

void TestGradientBars::selectorRule()
{
    QFETCH(int, selector);
    QFETCH(QStringList, drawn);

    auto form = TintomatTestSupport::newWindow(false);
    setTrackBarsDirectly(*form, RGB(10, 20, 30));
    for (const QString& name : kBars)
        fillWithSentinel(*bar(*form, name));

    // The cast lets a row pass numbers that name no bar, such as -1 and 4.
    form->paintGradientBars(static_cast<GradientBars>(selector));

    for (const QString& name : kBars) {
        TPaintBox& box = *bar(*form, name);
        if (drawn.contains(name))
            QVERIFY2(showsBar(box, name, 10, 20, 30), qPrintable(name + " is not drawn"));
        else
            QVERIFY2(holdsOnly(box, kSentinel), qPrintable(name + " is drawn"));
    }
}

void TestGradientBars::paintEventRedrawsOnlyItsOwnBar_data()
{
    QTest::addColumn<QString>("painted");
    for (const QString& name : kBars)
        QTest::newRow(qPrintable("a paint event of " + name)) << name;
}

void TestGradientBars::paintEventRedrawsOnlyItsOwnBar()
{
    QFETCH(QString, painted);

    auto form = TintomatTestSupport::newWindow();
    // A repaint of a window that is not yet visible would be dropped, and every bar would keep the
    // sentinel.
    QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
    setTrackBarsDirectly(*form, RGB(10, 20, 30));
    for (const QString& name : kBars)
        fillWithSentinel(*bar(*form, name));

    // repaint() paints before it returns, whereas update() would only queue the event, so the
    // canvases can be read straight away.
    LayerProbe::widget(*bar(*form, painted))->repaint();

    for (const QString& name : kBars) {
        TPaintBox& box = *bar(*form, name);
        if (name == painted)
            QVERIFY2(showsBar(box, name, 10, 20, 30), qPrintable(name + " is not redrawn"));
        else
            QVERIFY2(holdsOnly(box, kSentinel), qPrintable(name + " is redrawn"));
    }
}

void TestGradientBars::drawingOutsidePaintReachesTheScreenBeforeTheHandlerReturns()
{
    auto form = TintomatTestSupport::newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
    // Works off the paints still waiting from opening the window, so that the handler's drawing is
    // the only change seen below.
    QCoreApplication::processEvents();
    // The starting point: with red and blue at 0, column 0 of the green bar is black on the
    // screen. A pass further down is therefore not due to what was there before.
    QCOMPARE(QColor(LayerProbe::onScreen(*form->greenGradient).pixel(0, 0)), QColor(0, 0, 0));

    Application->Dispatch([&] { form->redTrackBar->SetPosition(100); });

    // Read at once: no event loop has run since the handler.
    for (TPaintBox* box : {form->greenGradient, form->blueGradient}) {
        const QImage shown = LayerProbe::onScreen(*box);
        QVERIFY(!shown.isNull());
        for (int y = 0; y < box->Height(); ++y) {
            // Column 0 has the bar's own channel at 0 and the other untouched channel is 0 too, so
            // both bars begin with (100, 0, 0).
            QCOMPARE(QColor(shown.pixel(0, y)), QColor(100, 0, 0));
            QCOMPARE(QColor(shown.pixel(127, y)), box == form->greenGradient ? QColor(100, 254, 0) : QColor(100, 0, 254));
        }
    }
    // The red bar takes nothing from the red track bar, so it still ends at (254, 0, 0) after the
    // move to 100.
    QCOMPARE(QColor(LayerProbe::onScreen(*form->redGradient).pixel(127, 0)), QColor(254, 0, 0));
}

// Where the bars reach the screen straight, without a repaint, they must look
// as the window's own paint shows them afterwards, on every device pixel
// ratio: same place, same pixels, nothing drawn beside them.
void TestGradientBars::drawingOutsidePaintLooksAsTheWindowPaintsIt()
{
    auto form = TintomatTestSupport::newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
    QCoreApplication::processEvents();
    // Each bar with a margin of a pixel all round, in which nothing changes.
    const auto shownAround = [&](TPaintBox& box) {
        QWidget* window = LayerProbe::widget(box)->window();
        // Starts one pixel up and left of the box; the two pixels added to width and height below
        // then leave a margin of one on each side.
        const QPoint at = LayerProbe::widget(box)->mapTo(window, QPoint(-1, -1));
        return window->screen()->grabWindow(window->winId(), at.x(), at.y(), box.Width() + 2, box.Height() + 2).toImage();
    };

    Application->Dispatch([&] { form->redTrackBar->SetPosition(100); });
    // Filled before any event is processed, so these images hold what the handler itself put on
    // the screen.
    QList<QImage> atOnce;
    for (TPaintBox* box : {form->redGradient, form->greenGradient, form->blueGradient})
        atOnce << shownAround(*box);
    // The window paints what the change left to paint.
    QCoreApplication::processEvents();
    // A second round takes in events that the first one may have posted.
    QCoreApplication::processEvents();

    // takeFirst() hands the images back in the order they were grabbed, so both loops must go
    // through the bars in the same order.
    for (TPaintBox* box : {form->redGradient, form->greenGradient, form->blueGradient})
        QVERIFY2(shownAround(*box) == atOnce.takeFirst(), box->Name.c_str());
}

QTEST_MAIN(TestGradientBars)
#include "tst_gradient_bars.moc"
