// The control layer's contracts, as the program relies on them: change
// notification of edits and track bars, the canvas's exact pixels, the
// mouse capture rule and the one handler boundary.

// Mouse input goes through the window system, so that Qt's own implicit
// grab decides which widget gets each event, as it does on a desktop.
#define QTEST_QPA_MOUSE_HANDLING

#include "LayerProbe.h"
#include "tests/support/SliderThumb.h"
#include "tests/support/TintomatTestSupport.h"
#include "colour/Conversions.h"
#include "platform/controls/TBitmap.h"
#include "platform/controls/TCanvas.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TGroupBox.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TPaintBox.h"
#include "platform/controls/TTrackBar.h"
#include "platform/capture/DirectPresenter.h"
#include "platform/testing/BackendOverride.h"

#include <QPoint>
#include <QSlider>
#include <QTest>

#include <functional>
#include <memory>

// QTest carries table cells by meta-type, and this registers the type of the button column in
// mouseRouting_data. The macro specialises a Qt template, so it has to stand outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// Handed to startApplication once and compared with the caption of the message boxes. It stays
// plain ASCII because those comparisons decode it with fromLatin1.
constexpr const char* kTitle = "Testtitel";

// The smallest window that shows a contract: a bare form holding only the
// controls a test needs.
class BareWindow {
public:
    // The client area has to hold what the tests place in it: box B ends at x = 170 and the lower
    // group box at y = 150, both inside 300 x 200.
    BareWindow() : form(std::make_unique<TForm>(nullptr)) { form->SetClientSize(300, 200); }

    // Control must be constructible from the form pointer. The name is set before the pointer is
    // handed back because recordMouse reads it when it hooks up its handlers. Callers use the raw
    // pointer only while the window lives and never delete it.
    template <class Control>
    Control* add(const char* name, int left, int top, int width, int height)
    {
        auto* control = new Control(form.get());
        control->Name = name;
        control->SetParent(form.get());
        control->SetBounds(left, top, width, height);
        return control;
    }

    // The edit and the track bar most contracts need, where each test puts them.
    TEdit* addEdit() { return add<TEdit>("edit", 10, 10, 60, 21); }

    // The clamping rows depend on this range: a write of 256 has to come back as 255 and one of -1
    // as 0.
    TTrackBar* addBar()
    {
        auto* bar = add<TTrackBar>("bar", 10, 40, 143, 13);
        bar->SetRange(0, 255);
        return bar;
    }

    // A small paint box for the painting contracts.
    TPaintBox* addBox() { return add<TPaintBox>("box", 10, 10, 20, 4); }

    // False means the window was not exposed within Qt's waiting time. Callers wrap the call in
    // QVERIFY, so that the test stops there instead of failing later on missing pixels or events.
    bool show()
    {
        form->Show();
        return QTest::qWaitForWindowExposed(LayerProbe::widget(*form));
    }

    // Shown, with the paints the showing queued already done, so that a test
    // counts only the paints it causes.
    bool showSettled()
    {
        // The result is kept while the queue is drained, since the exposure alone does not mean
        // that the queued paints have run. Tests attach OnPaint after this call, so their counters
        // start at zero.
        const bool exposed = show();
        QCoreApplication::processEvents();
        return exposed;
    }

    // Destroying the window destroys the form. What the handlers capture by reference therefore
    // has to be declared before the window, so that it goes later.
    std::unique_ptr<TForm> form;
};

// fromStdString decodes UTF-8 and toStdString, with which the tests write, encodes it, so a text
// such as "Grün" compares equal after the trip through a control.
QString text(const String& value) { return QString::fromStdString(value); }

// Texts of the boxes shown since init() last emptied the list, in the list's order.
QStringList shownTexts()
{
    QStringList texts;
    for (const String& shown : TintomatTestSupport::boxTexts())
        texts << text(shown);
    return texts;
}

// Mouse events as "name event x,y", for comparing whole sequences.
void recordMouse(TControl& control, QStringList& log)
{
    // The name is copied into the three handlers as it is now, so a control has to be named before
    // it is passed in. The log is held by reference and must outlive the control.
    const QString name = text(control.Name);
    control.OnMouseDown = [&log, name](TObject*, TMouseButton, TShiftState, int x, int y) {
        // The coordinates are logged as the handler gets them, relative to its own control: window
        // point (130, 30) reads "10,10" from B at (120, 20) and "110,10" from A at (20, 20).
        // Button and shift state are left out of the entry.
        log << QStringLiteral("%1 down %2,%3").arg(name).arg(x).arg(y);
    };
    control.OnMouseMove = [&log, name](TObject*, TShiftState, int x, int y) {
        log << QStringLiteral("%1 move %2,%3").arg(name).arg(x).arg(y);
    };
    control.OnMouseUp = [&log, name](TObject*, TMouseButton, TShiftState, int x, int y) {
        log << QStringLiteral("%1 up %2,%3").arg(name).arg(x).arg(y);
    };
}

// Two boxes side by side on a bare window, every mouse event of the three
// recorded: A at (20, 20) and B at (120, 20), each 50 x 50.
struct TwoBoxWindow {
    explicit TwoBoxWindow(QStringList& log)
    {
        // The form has to be named before recordMouse copies its name; add has already done this
        // for the two boxes.
        window.form->Name = "form";
        a = window.add<TPaintBox>("A", 20, 20, 50, 50);
        b = window.add<TPaintBox>("B", 120, 20, 50, 50);
        recordMouse(*window.form, log);
        recordMouse(*a, log);
        recordMouse(*b, log);
    }

    // Holds the form that a and b point into, so the two pointers are good only as long as this
    // member.
    BareWindow window;
    TPaintBox* a = nullptr;
    TPaintBox* b = nullptr;
};

// Counts the mouse moves Qt itself hands to a widget.
class MoveCounter : public QObject {
public:
    // The filter sees each event before the widget handles it, so the count tells what Qt
    // delivered, whatever control the layer then passes the event to. Qt drops the filter by
    // itself when the counter is destroyed.
    explicit MoveCounter(QWidget* widget) { widget->installEventFilter(this); }
    int moves = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            ++moves;
        // False lets the event go on to the widget. True would swallow it, and the layer would
        // have no move left to route.
        return false;
    }
};

// What OnChange saw on entry and on leaving, for a list of reported values.
QStringList enteredAndLeft(const QStringList& values)
{
    // {"15"} becomes {"enter 15", "leave 15"}, and an empty list stays empty, which means the
    // handler must not run. Runs are expected one after the other: a nested run would log two
    // "enter" entries in a row and fail the comparison.
    QStringList log;
    for (const QString& value : values)
        log << "enter " + value << "leave " + value;
    return log;
}

// The white comes from TBitmap itself, as nothing is filled here; the pixel tests compare
// untouched pixels with RGB(255, 255, 255) and so rely on it. The caller owns the bitmap, and each
// test puts it into a unique_ptr at once.
TBitmap* whiteBitmap(int width, int height)
{
    auto* bitmap = new TBitmap;
    bitmap->SetSize(width, height);
    return bitmap;
}

} // namespace

// QTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads its cells with QFETCH. The column names
// and types in the two must therefore agree, which is checked only at run time.
class TestLayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void editChangeNotification_data();
    void editChangeNotification();
    void editHandlerRewritesItsOwnField();
    void outerRunReadsFreshValuesAfterNestedRuns();

    void trackBarChangeNotification_data();
    void trackBarChangeNotification();
    void trackBarHandlerRewritesItsOwnPosition();
    void trackBarUserKeys_data();
    void trackBarUserKeys();
    void trackBarUserMouse_data();
    void trackBarUserMouse();

    void rectangleIntersection_data();
    void rectangleIntersection();

    void canvasKeepsExactPixels_data();
    void canvasKeepsExactPixels();
    void canvasReadOutsideGivesInvalid_data();
    void canvasReadOutsideGivesInvalid();
    void lineToLeavesOutItsEndPoint_data();
    void lineToLeavesOutItsEndPoint();
    void fillRectExcludesRightAndBottom_data();
    void fillRectExcludesRightAndBottom();
    void copyRectDoublingMakesBlocks();
    void stretchBltRowOverHeightOnSameCanvas();
    void stretchBltRepeatsOrDropsWholePixels_data();
    void stretchBltRepeatsOrDropsWholePixels();

    void drawingInAHandlerShowsBeforeItReturns();
    void paintEventAfterDrawingOutsideAHandler();
    void redrawingWhatTheScreenShows_data();
    void redrawingWhatTheScreenShows();
    void captionRepaintedFromItsPictureLooksAsDrawnAfresh_data();
    void captionRepaintedFromItsPictureLooksAsDrawnAfresh();

    void mouseRouting_data();
    void mouseRouting();

    void handlerBoundary_data();
    void handlerBoundary();
    void boundaryCancelsCapture_data();
    void boundaryCancelsCapture();
    void conversionErrorTypedIntoAFieldReachesTheBox();
};

// Runs once, before the first test, so the title and the started application are shared by the
// whole run.
void TestLayer::initTestCase() { TintomatTestSupport::startApplication(kTitle); }

// QTest calls this before each data row too, not just before each function, so a test can compare
// the whole list of boxes without allowing for earlier ones.
void TestLayer::init() { TintomatTestSupport::boxes().clear(); }

// ---------------------------------------------------------------- TEdit

void TestLayer::editChangeNotification_data()
{
    // "reports" lists the field's text at each run of OnChange that the write causes.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("reports");

    QTest::newRow("equal write reports nothing") << "0" << "0" << QStringList{};
    QTest::newRow("equal non-ASCII write reports nothing") << "Grün" << "Grün" << QStringList{};
    QTest::newRow("different write reports inside the write") << "0" << "15" << QStringList{"15"};
    QTest::newRow("write differing only in case reports") << "abc" << "ABC" << QStringList{"ABC"};
    // A list with one empty string expects one run that saw an empty field. That is not the same
    // as the empty list of the rows above, which expects no run.
    QTest::newRow("writing the empty text reports") << "5" << "" << QStringList{""};
    QTest::newRow("writing over the empty text reports") << "" << "0" << QStringList{"0"};
}

void TestLayer::editChangeNotification()
{
    QFETCH(QString, start);
    QFETCH(QString, written);
    QFETCH(QStringList, reports);

    QStringList log; // outlives the window and its handlers
    BareWindow window;
    auto* edit = window.addEdit();
    // The start text is written before the handler is attached, so it leaves nothing in the log.
    edit->SetText(start.toStdString());
    edit->OnChange = [&](TObject* sender) {
        // On a mismatch QCOMPARE marks the test as failed but returns only from the lambda. The
        // test body goes on and then finds the two log entries missing as well.
        QCOMPARE(sender, edit);
        log << "enter " + text(edit->Text());
        log << "leave " + text(edit->Text());
    };

    edit->SetText(written.toStdString());

    // Checked at once: no event loop has run since the write.
    QCOMPARE(log, enteredAndLeft(reports));
    QCOMPARE(text(edit->Text()), written);
}

void TestLayer::editHandlerRewritesItsOwnField()
{
    QStringList log; // outlives the window and its handlers
    BareWindow window;
    auto* edit = window.addEdit();
    edit->SetText("5");
    // The rewrite cannot go on for ever: the empty text makes the first run write "0", which
    // starts a second run, and that one finds the field filled and writes nothing.
    edit->OnChange = [&](TObject*) {
        log << "enter " + text(edit->Text());
        if (edit->Text().empty())
            edit->SetText("0");
        log << "leave " + text(edit->Text());
    };

    edit->SetText("");

    // The nested run completes inside the outer one, which then reads the
    // field afresh.
    QCOMPARE(log, (QStringList{"enter ", "enter 0", "leave 0", "leave 0"}));
    QCOMPARE(text(edit->Text()), QStringLiteral("0"));
}

void TestLayer::outerRunReadsFreshValuesAfterNestedRuns()
{
    // The hub's shape: the field sets the bar, whose handler writes the
    // field's canonical text back.
    QStringList log; // outlives the window and its handlers
    BareWindow window;
    auto* edit = window.addEdit();
    auto* bar = window.addBar();
    // Reads both controls at the moment of the call, so each log entry shows whether a run sees
    // current values or those from before a nested run.
    auto state = [&] { return QStringLiteral("%1 at %2").arg(text(edit->Text())).arg(bar->Position()); };
    edit->OnChange = [&](TObject*) {
        log << "edit enter " + state();
        bar->SetPosition(StrToInt(edit->Text()));
        log << "edit leave " + state();
    };
    bar->OnChange = [&](TObject*) {
        log << "bar enter " + state();
        edit->SetText(IntToStr(bar->Position()));
        log << "bar leave " + state();
    };

    // "007" sets the bar to 7, the bar's handler writes "7", and this different text runs the
    // edit's handler again. That inner run sets the bar to 7 once more, an equal write that
    // reports nothing, and there the circle ends. The remaining runs leave in reverse order, each
    // reading "7 at 7".
    edit->SetText("007");

    QCOMPARE(log, (QStringList{
                      "edit enter 007 at 0",
                      "bar enter 007 at 7",
                      "edit enter 7 at 7",
                      "edit leave 7 at 7",
                      "bar leave 7 at 7",
                      "edit leave 7 at 7",
                  }));
}

// ---------------------------------------------------------------- TTrackBar

void TestLayer::trackBarChangeNotification_data()
{
    // "written" is what the test passes to SetPosition, "stored" what Position() gives afterwards,
    // and "reports" the positions OnChange saw.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("reports");

    QTest::newRow("equal write reports nothing") << 0 << 0 << 0 << QStringList{};
    QTest::newRow("different write reports inside the write") << 0 << 100 << 100 << QStringList{"100"};
    QTest::newRow("256 becomes 255") << 0 << 256 << 255 << QStringList{"255"};
    // The handler must already see the clamped value: it reports 0, not the -1 that was passed in.
    QTest::newRow("-1 becomes 0") << 100 << -1 << 0 << QStringList{"0"};
    QTest::newRow("far beyond becomes 255") << 7 << 100000 << 255 << QStringList{"255"};
    // The write is compared after clamping: 256 becomes 255, which the bar already holds, so there
    // is no change to report. Comparing the raw 256 with 255 would run OnChange for nothing.
    QTest::newRow("256 at 255 is clamped to the bound and reports nothing") << 255 << 256 << 255 << QStringList{};
    QTest::newRow("-1 at 0 is clamped to the bound and reports nothing") << 0 << -1 << 0 << QStringList{};
}

void TestLayer::trackBarChangeNotification()
{
    QFETCH(int, start);
    QFETCH(int, written);
    QFETCH(int, stored);
    QFETCH(QStringList, reports);

    QStringList log; // outlives the window and its handlers
    BareWindow window;
    auto* bar = window.addBar();
    // Set before the handler is attached, so only the write under test can reach the log.
    bar->SetPosition(start);
    bar->OnChange = [&](TObject* sender) {
        QCOMPARE(sender, bar);
        log << "enter " + QString::number(bar->Position());
        log << "leave " + QString::number(bar->Position());
    };

    bar->SetPosition(written);

    QCOMPARE(log, enteredAndLeft(reports));
    QCOMPARE(bar->Position(), stored);
}

void TestLayer::trackBarHandlerRewritesItsOwnPosition()
{
    QStringList log; // outlives the window and its handlers
    BareWindow window;
    auto* bar = window.addBar();
    // 250 lies within the range and is stored as it is. The first run then writes 200, and the
    // nested run sees 200, which is not above the limit, so it writes nothing and both runs leave
    // with 200.
    bar->OnChange = [&](TObject*) {
        log << "enter " + QString::number(bar->Position());
        if (bar->Position() > 200)
            bar->SetPosition(200);
        log << "leave " + QString::number(bar->Position());
    };

    bar->SetPosition(250);

    QCOMPARE(log, (QStringList{"enter 250", "enter 200", "leave 200", "leave 200"}));
    QCOMPARE(bar->Position(), 200);
}

void TestLayer::trackBarUserKeys_data()
{
    QTest::addColumn<int>("start");
    // The key travels through the table as an int and is cast back to Qt::Key for the key click.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("reports");

    // User input differs from a write by the program here: a key that asks for a move reports even
    // when the bar is already at its end, while an equal SetPosition stays silent.
    QTest::newRow("Right at 255 reports, the value unchanged") << 255 << int(Qt::Key_Right) << 255 << QStringList{"255"};
    QTest::newRow("End at 255 reports, the value unchanged") << 255 << int(Qt::Key_End) << 255 << QStringList{"255"};
    QTest::newRow("Left at 0 reports, the value unchanged") << 0 << int(Qt::Key_Left) << 0 << QStringList{"0"};
    QTest::newRow("Home at 0 reports, the value unchanged") << 0 << int(Qt::Key_Home) << 0 << QStringList{"0"};
    QTest::newRow("Right at 0 steps by one and reports once") << 0 << int(Qt::Key_Right) << 1 << QStringList{"1"};
    QTest::newRow("End at 0 goes to 255 and reports once") << 0 << int(Qt::Key_End) << 255 << QStringList{"255"};
    QTest::newRow("Home at 100 goes to 0 and reports once") << 100 << int(Qt::Key_Home) << 0 << QStringList{"0"};
    // Regression: any key the track bar got, moving or not, ran OnChange.
    QTest::newRow("A letter at 100 reports nothing") << 100 << int(Qt::Key_A) << 100 << QStringList{};
    QTest::newRow("Shift alone at 100 reports nothing")
        << 100 << int(Qt::Key_Shift) << 100 << QStringList{};
}

void TestLayer::trackBarUserKeys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, stored);
    QFETCH(QStringList, reports);

    QStringList log; // outlives the window and its handlers
    BareWindow window;
    auto* bar = window.addBar();
    // The arrow keys go by the line size, so one press of Right takes the bar from 0 to 1.
    bar->SetLineSize(1);
    bar->SetPageSize(10);
    bar->SetPosition(start);
    bar->OnChange = [&](TObject*) {
        log << "enter " + QString::number(bar->Position());
        log << "leave " + QString::number(bar->Position());
    };

    // The window is not shown: keyClick sends the events straight to the widget and needs no
    // focus. It sends a press and a release, so the rows that expect one report also require the
    // release to add none.
    QTest::keyClick(LayerProbe::widget(*bar), static_cast<Qt::Key>(key));

    QCOMPARE(log, enteredAndLeft(reports));
    QCOMPARE(bar->Position(), stored);
}

void TestLayer::trackBarUserMouse_data()
{
    // Both lists are the whole log up to that moment, not just what was added: {"110"} after the
    // press and {"110", "110"} after the release mean one report each.
    QTest::addColumn<bool>("onThumb");
    QTest::addColumn<QStringList>("afterPress");
    QTest::addColumn<QStringList>("afterRelease");

    QTest::newRow("press and release of the thumb report, the value unchanged")
        << true << QStringList{"100"} << QStringList{"100", "100"};
    QTest::newRow("a click right of the thumb pages up, and its release reports again")
        << false << QStringList{"110"} << QStringList{"110", "110"};
}

void TestLayer::trackBarUserMouse()
{
    QFETCH(bool, onThumb);
    QFETCH(QStringList, afterPress);
    QFETCH(QStringList, afterRelease);

    QStringList log; // outlives the window and its handlers
    BareWindow window;
    auto* bar = window.addBar();
    bar->SetPageSize(10);
    bar->SetPosition(100);
    // The simulated mouse needs an exposed window, and the thumb's place is read from the laid-out
    // slider further down. The handler is attached afterwards, so showing the window cannot add to
    // the log.
    QVERIFY(window.show());
    bar->OnChange = [&](TObject*) { log << QString::number(bar->Position()); };
    auto* slider = qobject_cast<QSlider*>(LayerProbe::widget(*bar));
    QVERIFY(slider);
    const QRect thumb = thumbOf(*slider);
    // Twenty pixels past the thumb's right edge the press hits the groove, which pages up by the
    // page size: 100 becomes 110. The thumb's middle row keeps the point on the slider vertically.
    const QPoint at = onThumb ? thumb.center() : QPoint(thumb.right() + 20, thumb.center().y());
    // The thumb's size depends on the style. Should the point fall off the slider, the test stops
    // here rather than clicking beside it and reporting a wrong log.
    QVERIFY(slider->rect().contains(at));

    // Press and release are sent apart, so that the log can be checked while the button is still
    // down. A single click could not tell which of the two caused a report.
    QTest::mousePress(slider, Qt::LeftButton, {}, at);
    QCOMPARE(log, afterPress);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
    QCOMPARE(log, afterRelease);
}

// ---------------------------------------------------------------- TRect

void TestLayer::rectangleIntersection_data()
{
    QTest::addColumn<TRect>("a");
    QTest::addColumn<TRect>("b");
    QTest::addColumn<TRect>("common");
    // The result takes the larger of the lefts and tops and the smaller of the rights and bottoms:
    // (5, 6) from b and (10, 10) from a.
    QTest::newRow("overlapping corners") << Rect(0, 0, 10, 10) << Rect(5, 6, 20, 20) << Rect(5, 6, 10, 10);
    QTest::newRow("one inside the other") << Rect(0, 0, 100, 50) << Rect(10, 10, 20, 20) << Rect(10, 10, 20, 20);
    QTest::newRow("negative coordinates") << Rect(-30, -30, 5, 5) << Rect(-10, -40, 0, 0) << Rect(-10, -30, 0, 0);
    // Right and bottom are exclusive: rectangles that only touch share nothing.
    QTest::newRow("side by side") << Rect(0, 0, 10, 10) << Rect(10, 0, 20, 10) << TRect{};
    QTest::newRow("one above the other") << Rect(0, 0, 10, 10) << Rect(0, 10, 10, 20) << TRect{};
    // The y ranges share 5 to 8, but in x the larger left is 30 and the smaller right 10. An empty
    // result has to be the default TRect, not a rectangle with its edges the wrong way round.
    QTest::newRow("apart in x only") << Rect(0, 0, 10, 10) << Rect(30, 5, 40, 8) << TRect{};
}

// Besides the expected rectangle, a grid of points is compared with Contains, x from -35 to 100
// and y from -45 to 50 in steps of five. Edges such as 0, 10 and 20 lie exactly on the grid, so an
// inclusive right or bottom would show up.
void TestLayer::rectangleIntersection()
{
    QFETCH(TRect, a);
    QFETCH(TRect, b);
    QFETCH(TRect, common);
    // Asked in both orders, since the common part must not depend on which rectangle is asked.
    QVERIFY(a.Intersected(b) == common);
    QVERIFY(b.Intersected(a) == common);
    // A point lies in the intersection exactly when it lies in both.
    for (int y = -45; y < 55; y += 5)
        for (int x = -35; x < 105; x += 5)
            QCOMPARE(common.Contains(x, y), a.Contains(x, y) && b.Contains(x, y));
}

// ---------------------------------------------------------------- TCanvas

void TestLayer::canvasKeepsExactPixels_data()
{
    QTest::addColumn<TColor>("colour");

    QTest::newRow("black") << RGB(0, 0, 0);
    QTest::newRow("white") << RGB(255, 255, 255);
    // Three different values reveal swapped channels, which black, white and the greys cannot
    // show.
    QTest::newRow("every channel different") << RGB(0x12, 0x34, 0x56);
    // Values next to the ends reveal storage that rounds or scales a channel, where pure black and
    // white would come through unharmed.
    QTest::newRow("one step above black in each channel") << RGB(1, 1, 1);
    QTest::newRow("one step below white in each channel") << RGB(254, 254, 254);
    QTest::newRow("red only") << RGB(255, 0, 0);
    QTest::newRow("green only") << RGB(0, 255, 0);
    QTest::newRow("blue only") << RGB(0, 0, 255);
}

void TestLayer::canvasKeepsExactPixels()
{
    QFETCH(TColor, colour);

    std::unique_ptr<TBitmap> bitmap(whiteBitmap(4, 3));
    bitmap->Canvas().SetPixel(2, 1, colour);

    QCOMPARE(bitmap->Canvas().Pixel(2, 1), colour);
    // A neighbour is read as well, so that a write that spreads beyond its own pixel fails.
    QCOMPARE(bitmap->Canvas().Pixel(1, 1), RGB(255, 255, 255));
}

void TestLayer::canvasReadOutsideGivesInvalid_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    // The bitmap is 4 x 3, so the valid columns are 0 to 3 and the valid rows 0 to 2. The first
    // four rows of the table lie exactly one pixel outside.
    QTest::newRow("left of the first column") << -1 << 0;
    QTest::newRow("above the first row") << 0 << -1;
    QTest::newRow("right of the last column") << 4 << 0;
    QTest::newRow("below the last row") << 0 << 3;
    QTest::newRow("far away") << 1000 << -1000;
}

void TestLayer::canvasReadOutsideGivesInvalid()
{
    QFETCH(int, x);
    QFETCH(int, y);

    std::unique_ptr<TBitmap> bitmap(whiteBitmap(4, 3));
    // The write aims outside too: it has to be ignored, and the read after it must still give the
    // invalid colour, not RGB(1, 2, 3).
    bitmap->Canvas().SetPixel(x, y, RGB(1, 2, 3));

    QCOMPARE(bitmap->Canvas().Pixel(x, y), TColor(-1));
    QCOMPARE(TCanvas::kInvalidColour, TColor(-1));
}

void TestLayer::lineToLeavesOutItsEndPoint_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("drawn");

    QTest::newRow("rightwards") << QPoint(1, 1) << QPoint(5, 1)
                                << QList<QPoint>{{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    // The start is drawn and the end is not, whatever the direction: from 5 to 1 the pixels are 5,
    // 4, 3 and 2. Sorting the two ends first would leave out the wrong one.
    QTest::newRow("leftwards") << QPoint(5, 2) << QPoint(1, 2) << QList<QPoint>{{5, 2}, {4, 2}, {3, 2}, {2, 2}};
    QTest::newRow("downwards") << QPoint(2, 0) << QPoint(2, 3) << QList<QPoint>{{2, 0}, {2, 1}, {2, 2}};
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3) << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}};
    QTest::newRow("one pixel long") << QPoint(3, 3) << QPoint(4, 3) << QList<QPoint>{{3, 3}};
    QTest::newRow("to its own start draws nothing") << QPoint(3, 3) << QPoint(3, 3) << QList<QPoint>{};
}

void TestLayer::lineToLeavesOutItsEndPoint()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, drawn);

    std::unique_ptr<TBitmap> bitmap(whiteBitmap(8, 8));
    TCanvas& canvas = bitmap->Canvas();
    canvas.Pen.Color = RGB(10, 20, 30);
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The whole 8 x 8 bitmap is checked, so a pixel drawn beside the line fails just as a
            // missing one does.
            const TColor expected = drawn.contains(QPoint(x, y)) ? RGB(10, 20, 30) : RGB(255, 255, 255);
            if (canvas.Pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(canvas.Pixel(x, y), 6, 16)));
        }
    // The pen ends on the point that was left undrawn. A following LineTo starts there and draws
    // it, so joined lines have no gap and draw no joint twice.
    QCOMPARE(canvas.PenPos(), (TPoint{to.x(), to.y()}));
}

void TestLayer::fillRectExcludesRightAndBottom_data()
{
    QTest::addColumn<QRect>("rect"); // as left, top, right, bottom in x, y, width, height
    QTest::addColumn<QRect>("filled");

    // The first rectangle means left 2, top 3, right 6, bottom 5. With right and bottom excluded
    // that is 4 wide and 2 high, which the second one gives as a normal QRect.
    QTest::newRow("inside") << QRect(2, 3, 6, 5) << QRect(2, 3, 4, 2);
    QTest::newRow("one pixel") << QRect(4, 4, 5, 5) << QRect(4, 4, 1, 1);
    // Of columns 6 to 19 and rows -2 to 19 the bitmap has only columns 6 and 7 and rows 0 to 7,
    // hence 2 x 8 from (6, 0).
    QTest::newRow("past the edges is clipped") << QRect(6, -2, 20, 20) << QRect(6, 0, 2, 8);
    QTest::newRow("no width fills nothing") << QRect(3, 3, 3, 5) << QRect();
}

void TestLayer::fillRectExcludesRightAndBottom()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, filled);

    std::unique_ptr<TBitmap> bitmap(whiteBitmap(8, 8));
    TCanvas& canvas = bitmap->Canvas();
    canvas.Brush.Color = RGB(200, 100, 50);
    // width() and height() carry the right and bottom edges here, so they go into Rect unchanged;
    // adding x or y to them would be wrong.
    canvas.FillRect(Rect(rect.x(), rect.y(), rect.width(), rect.height()));

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const TColor expected = filled.contains(x, y) ? RGB(200, 100, 50) : RGB(255, 255, 255);
            if (canvas.Pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(canvas.Pixel(x, y), 6, 16)));
        }
}

void TestLayer::copyRectDoublingMakesBlocks()
{
    // Each source pixel gets a colour of its own from its x and y, so any shift by a pixel is
    // noticed. The largest value is 39 + 39 = 78, well within a channel.
    std::unique_ptr<TBitmap> source(whiteBitmap(40, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            source->Canvas().SetPixel(x, y, RGB(x, y, x + y));
    std::unique_ptr<TBitmap> target(whiteBitmap(80, 80));

    target->Canvas().CopyRect(Rect(0, 0, 80, 80), source->Canvas(), Rect(0, 0, 40, 40));

    // Each source pixel must fill a 2 x 2 block: target pixel (5, 7) comes from source pixel (2,
    // 3) by integer division.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (target->Pixel(x, y) != source->Pixel(x / 2, y / 2))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is not source pixel (%3, %4)")
                                     .arg(x).arg(y).arg(x / 2).arg(y / 2)));
}

void TestLayer::stretchBltRowOverHeightOnSameCanvas()
{
    std::unique_ptr<TBitmap> bitmap(whiteBitmap(128, 5));
    TCanvas& canvas = bitmap->Canvas();
    for (int x = 0; x < 128; ++x)
        canvas.SetPixel(x, 0, RGB(2 * x, 255 - x, 7));

    // Source and destination overlap in row 0, as the one source row is spread over all five rows
    // of the canvas it is on. Row 0 has to come out unchanged too.
    StretchBlt(canvas, 0, 0, 128, 5, canvas, 0, 0, 128, 1);

    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 128; ++x)
            if (canvas.Pixel(x, y) != RGB(2 * x, 255 - x, 7))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs from row 0").arg(x).arg(y)));
}

void TestLayer::stretchBltRepeatsOrDropsWholePixels_data()
{
    QTest::addColumn<QRect>("destination");
    QTest::addColumn<QRect>("source");
    QTest::addColumn<bool>("sameCanvas");

    // Destination column i reads source column i * 19 / 7, rounded down: 0, 2, 5, 8, 10, 13, 16.
    // The columns between are dropped, not blended in.
    QTest::newRow("shrinking drops whole pixels") << QRect(1, 2, 7, 5) << QRect(0, 0, 19, 13) << false;
    // Column i reads 3 + i * 7 / 20, so columns 0 to 2 show source column 3 and columns 3 to 5
    // show column 4. At this ratio some pixels repeat three times and others twice.
    QTest::newRow("enlarging by an uneven ratio repeats whole pixels")
        << QRect(0, 0, 20, 17) << QRect(3, 4, 7, 6) << false;
    // Clipping must not change the scale. The first visible column is the sixth of the
    // destination, so it reads source column 5 * 20 / 30 = 3, not 0.
    QTest::newRow("a destination past every edge is clipped") << QRect(-5, -3, 30, 26) << QRect(0, 0, 20, 20)
                                                              << false;
    // Source columns -4 to -1 and rows 20 to 25 do not exist. The destination pixels that fall on
    // them turn black instead of keeping what they had.
    QTest::newRow("a source past the edges reads black") << QRect(2, 2, 12, 12) << QRect(-4, 14, 12, 12) << false;
    // Destination (3, 2) takes source (0, 0), and destination (6, 4) takes source (3, 2). A plain
    // copy from the top left would have overwritten (3, 2) by then and would read the wrong
    // colour.
    QTest::newRow("a copy within one canvas reads the pixels as they were")
        << QRect(3, 2, 15, 15) << QRect(0, 0, 15, 15) << true;
}

void TestLayer::stretchBltRepeatsOrDropsWholePixels()
{
    QFETCH(QRect, destination);
    QFETCH(QRect, source);
    QFETCH(bool, sameCanvas);

    constexpr int kSize = 20;
    std::unique_ptr<TBitmap> from(whiteBitmap(kSize, kSize));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            from->Canvas().SetPixel(x, y, RGB(10 * x, 10 * y, 77));
    std::unique_ptr<TBitmap> separate(whiteBitmap(kSize, kSize));
    // In the row with one canvas the target is the source bitmap itself, and "separate" is left
    // unused.
    TBitmap& to = sameCanvas ? *from : *separate;
    const auto pixelsOf = [](const TBitmap& bitmap) {
        QList<TColor> pixels;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                pixels << bitmap.Pixel(x, y);
        return pixels;
    };
    // Both pictures are taken before the copy. With one canvas the copy changes the source as
    // well, so an expectation read from it afterwards would agree with a wrong result.
    const QList<TColor> sourceBefore = pixelsOf(*from);
    const QList<TColor> targetBefore = pixelsOf(to);
    const auto sourcePixel = [&](int x, int y) {
        return QRect(0, 0, kSize, kSize).contains(x, y) ? sourceBefore[y * kSize + x] : RGB(0, 0, 0);
    };

    StretchBlt(to.Canvas(), destination.x(), destination.y(), destination.width(), destination.height(),
               from->Canvas(), source.x(), source.y(), source.width(), source.height());

    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // i and j count from the destination's own corner, even when that lies off the bitmap.
            // They are used only inside the destination, where they are not negative, so the
            // integer division rounds down. Outside it the pixel must be what it was before.
            const int i = x - destination.x();
            const int j = y - destination.y();
            const TColor expected =
                destination.contains(x, y)
                    ? sourcePixel(source.x() + i * source.width() / destination.width(),
                                  source.y() + j * source.height() / destination.height())
                    : targetBefore[y * kSize + x];
            if (to.Pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3 instead of %4")
                                     .arg(x).arg(y).arg(to.Pixel(x, y), 6, 16).arg(expected, 6, 16)));
        }
}

// ---------------------------------------------------------------- TPaintBox

void TestLayer::drawingInAHandlerShowsBeforeItReturns()
{
    int paints = 0;
    BareWindow window;
    auto* box = window.addBox();
    QVERIFY(window.showSettled());
    // Attached only after the window has settled, so any count would come from the drawing below.
    box->OnPaint = [&](TObject*) { ++paints; };

    // Dispatch runs the drawing as the program's handlers run, inside the boundary. The checks
    // follow with no event loop between, so the pixels must be out by the time it returns.
    Application->Dispatch([&] {
        box->Canvas().Brush.Color = RGB(200, 10, 10);
        box->Canvas().FillRect(box->ClientRect());
    });

    // On the screen at once, flushed as drawn: the flush is no paint
    // request, so OnPaint does not run.
    const QImage shown = LayerProbe::onScreen(*box);
    // The box is 20 x 4, so (0, 0) and (19, 3) are its opposite corners: a flush of only part of
    // the box would miss one of them.
    QCOMPARE(QColor(shown.pixel(0, 0)), QColor(200, 10, 10));
    QCOMPARE(QColor(shown.pixel(19, 3)), QColor(200, 10, 10));
    QCOMPARE(paints, 0);
}

void TestLayer::paintEventAfterDrawingOutsideAHandler()
{
    // Drawing outside the boundary waits for its flush; a real paint event
    // before that was taken for the flush and never ran OnPaint.
    int paints = 0;
    BareWindow window;
    auto* box = window.addBox();
    QVERIFY(window.showSettled());
    box->OnPaint = [&](TObject*) {
        ++paints;
        box->Canvas().Brush.Color = RGB(10, 200, 10);
        box->Canvas().FillRect(box->ClientRect());
    };
    // Red is drawn outside Dispatch and is still waiting for its flush when the repaint below
    // arrives.
    box->Canvas().Brush.Color = RGB(200, 10, 10);
    box->Canvas().FillRect(box->ClientRect());

    // repaint() delivers the paint event before it returns, while the red is still pending;
    // update() would only queue one.
    LayerProbe::widget(*box)->repaint();

    QCOMPARE(paints, 1);
    // Screen and canvas are both checked: OnPaint's green has to replace the waiting red in each,
    // or a later flush could bring the red back.
    QCOMPARE(QColor(LayerProbe::onScreen(*box).pixel(0, 0)), QColor(10, 200, 10));
    QCOMPARE(box->Canvas().Pixel(0, 0), RGB(10, 200, 10));
}

namespace {

// Counts what the layer hands to the window system to present, and leaves
// every widget to Qt's repaint; the presenter the program picked comes back
// when it goes.
class CountingPresenter {
    // Takes the presenter's place but shows nothing itself; it only notes that the layer had
    // something to present.
    class Counting : public DirectPresenter {
    public:
        explicit Counting(int& presents) : presents_(presents) {}
        bool present(QWidget&, const QImage&) override
        {
            ++presents_;
            // False leaves the widget to Qt's repaint, so the pixels still reach the screen and
            // the test can read them there.
            return false;
        }
        void send() override {}

    private:
        int& presents_;
    };

public:
    // Declared before standIn_, because the counting presenter gets a reference to it on
    // construction and must go before it does.
    int presents = 0;

private:
    const DirectPresenterOverride standIn_{std::make_unique<Counting>(presents)};
};

} // namespace

void TestLayer::redrawingWhatTheScreenShows_data()
{
    QTest::addColumn<bool>("paintedOtherPixelsBetween");
    QTest::addColumn<int>("presents");

    // The screen shows red and red is drawn again: nothing has changed, so nothing is presented.
    QTest::newRow("the same pixels again leave the screen alone") << false << 0;
    // The repaint between runs OnPaint, which turns the screen green. The same red is now a change
    // and has to be presented once. Comparing only with the last drawing of a handler would miss
    // this.
    QTest::newRow("pixels that a paint event has replaced are shown again") << true << 1;
}

void TestLayer::redrawingWhatTheScreenShows()
{
    QFETCH(bool, paintedOtherPixelsBetween);
    QFETCH(int, presents);

    BareWindow window;
    auto* box = window.addBox();
    QVERIFY(window.showSettled());
    const auto fill = [box](TColor colour) {
        box->Canvas().Brush.Color = colour;
        box->Canvas().FillRect(box->ClientRect());
    };
    box->OnPaint = [&](TObject*) { fill(RGB(10, 200, 10)); };
    // Brings the screen to a known red through the boundary; the events run next so that nothing
    // from this step is left for the counted one.
    Application->Dispatch([&] { fill(RGB(200, 10, 10)); });
    QCoreApplication::processEvents();
    if (paintedOtherPixelsBetween)
        LayerProbe::widget(*box)->repaint();

    // Put in place only now, so the drawing that prepared the screen is not counted.
    const CountingPresenter counting;
    Application->Dispatch([&] { fill(RGB(200, 10, 10)); });

    QCOMPARE(counting.presents, presents);
    QCOMPARE(QColor(LayerProbe::onScreen(*box).pixel(0, 0)), QColor(200, 10, 10));
}

// ---------------------------------------------------------------- captions

namespace {

// A label or a group box with a caption, as the test window holds it.
struct Captioned {
    TControl* control = nullptr;
    // Hides that the caption is set through the label or the group box and not through TControl.
    // It holds the plain control pointer, so it must not be called once the window is gone.
    std::function<void(const String&)> setCaption;
};

Captioned addCaptioned(BareWindow& window, const QString& kind, const char* name, int top)
{
    // Any kind other than "label" gives a group box, so a misspelt kind in the table would go
    // unnoticed.
    if (kind == "label") {
        auto* label = window.add<TLabel>(name, 10, top, 60, 13);
        return {label, [label](const String& caption) { label->SetCaption(caption); }};
    }
    auto* group = window.add<TGroupBox>(name, 10, top, 90, 50);
    return {group, [group](const String& caption) { group->SetCaption(caption); }};
}

} // namespace

void TestLayer::captionRepaintedFromItsPictureLooksAsDrawnAfresh_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");

    // In the "kept" rows the test writes the same caption again, and the picture may be reused. In
    // the "changed" rows a picture that is not renewed would still show "Grün" and differ from the
    // fresh control.
    QTest::newRow("label, caption kept") << "label" << "Grün";
    QTest::newRow("label, caption changed after the picture") << "label" << "Blau";
    QTest::newRow("group box, caption kept") << "group box" << "Grün";
    QTest::newRow("group box, caption changed after the picture") << "group box" << "Blau";
}

void TestLayer::captionRepaintedFromItsPictureLooksAsDrawnAfresh()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);

    BareWindow window;
    const Captioned painted = addCaptioned(window, kind, "painted", 10);
    // Same kind and size as the first control, placed lower so that the two do not overlap. It
    // gets its caption only at the very end, so no earlier picture of the text can be involved.
    const Captioned fresh = addCaptioned(window, kind, "fresh", 100);
    painted.setCaption("Grün");
    QVERIFY(window.show());
    QWidget* paintedWidget = LayerProbe::widget(*painted.control);
    // Painted twice, the widget takes its picture; the change comes after it.
    for (int paint = 0; paint < 2; ++paint) {
        paintedWidget->repaint();
        QCoreApplication::processEvents();
    }
    painted.setCaption(caption.toStdString());
    paintedWidget->repaint();
    QCoreApplication::processEvents();
    fresh.setCaption(caption.toStdString());

    // The comparison covers size and every pixel, so both widgets have to be equally large and
    // stand on the same background.
    QCOMPARE(paintedWidget->grab().toImage(), LayerProbe::widget(*fresh.control)->grab().toImage());
}

// ---------------------------------------------------------------- mouse

void TestLayer::mouseRouting_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QStringList>("delivered");

    // The press is on A at (5, 5); the pointer then moves over B, over the
    // bare window left of and above A, and back over B, where the button is
    // released.
    const QStringList captured{"A down 5,5", "A move 110,10", "A move -8,-3", "A move 115,15", "A up 115,15"};
    const QStringList underPointer{"A down 5,5", "B move 10,10", "form move 12,17", "B move 15,15", "B up 15,15"};
    QTest::newRow("left press captures: moves and release reach the pressed control") << Qt::LeftButton << captured;
    QTest::newRow("right press: moves and release go to the control under the pointer")
        << Qt::RightButton << underPointer;
    QTest::newRow("middle press: moves and release go to the control under the pointer")
        << Qt::MiddleButton << underPointer;
}

void TestLayer::mouseRouting()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QStringList, delivered);

    QStringList log; // outlives the window and its handlers
    TwoBoxWindow boxes(log);
    QVERIFY(boxes.window.show());
    BareWindow& window = boxes.window;
    TPaintBox* a = boxes.a;
    QWidget* surface = LayerProbe::widget(*window.form);
    // Counts on A's widget below the layer, to set Qt's own delivery apart from the layer's
    // routing.
    const MoveCounter movesGivenToA(LayerProbe::widget(*a));

    // Sent to the form's widget in window coordinates, not to A: finding the control under the
    // pointer is part of what is tested.
    QTest::mousePress(surface, button, {}, QPoint(25, 25));
    QTest::mouseMove(surface, QPoint(130, 30));
    QTest::mouseMove(surface, QPoint(12, 17));
    QTest::mouseMove(surface, QPoint(135, 35));
    QTest::mouseRelease(surface, button, {}, QPoint(135, 35));

    // Joined into one string, so that a failure prints both whole sequences and not just the first
    // differing entry.
    QCOMPARE(log.join(" | "), delivered.join(" | "));
    QCOMPARE(TControl::Capture(), nullptr);
    // Qt grabbed the pointer for A whatever the button; the layer did the
    // routing.
    QCOMPARE(movesGivenToA.moves, 3);
}

// ---------------------------------------------------------------- the boundary

void TestLayer::handlerBoundary_data()
{
    // The exception type is given by name, since a table cell cannot hold a type to throw; the
    // test turns the name back into a throw.
    QTest::addColumn<QString>("raised");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("boxTexts");

    QTest::newRow("escaping EConvertError shows its message with a full stop")
        << "EConvertError" << "'1.' ist kein gültiger Integerwert"
        << QStringList{"'1.' ist kein gültiger Integerwert."};
    // The boundary adds a full stop only where there is none, so "Fertig." must not become
    // "Fertig..".
    QTest::newRow("escaping Exception ending in a full stop is shown unchanged")
        << "Exception" << "Fertig." << QStringList{"Fertig."};
    QTest::newRow("escaping EAbort shows nothing") << "EAbort" << "" << QStringList{};
}

void TestLayer::handlerBoundary()
{
    QFETCH(QString, raised);
    QFETCH(QString, message);
    QFETCH(QStringList, boxTexts);

    bool leftTheHandler = false;
    Application->Dispatch([&] {
        // Set just before the throw. It proves that the handler did run, which matters for EAbort,
        // where an empty list of boxes would look the same if it had not.
        leftTheHandler = true;
        if (raised == "EConvertError")
            throw EConvertError(message.toStdString());
        if (raised == "EAbort")
            throw EAbort();
        // Reached by each name other than the two above, so "Exception" needs no test of its own.
        throw Exception(message.toStdString());
    });
    QVERIFY(leftTheHandler);

    QStringList shown;
    for (const MessageBoxRequest& box : TintomatTestSupport::boxes()) {
        shown << text(box.text);
        QCOMPARE(text(box.caption), QString::fromLatin1(kTitle));
        QCOMPARE(box.icon, TMessageBoxIcon::Stop);
    }
    QCOMPARE(shown, boxTexts);

    // The program goes on: the next handler runs as usual.
    bool ranNext = false;
    Application->Dispatch([&] { ranNext = true; });
    QVERIFY(ranNext);
    // Counted again after the next handler, which must neither repeat the earlier box nor add
    // another.
    QCOMPARE(int(TintomatTestSupport::boxes().size()), int(boxTexts.size()));
}

void TestLayer::boundaryCancelsCapture_data()
{
    QTest::addColumn<bool>("inPressHandler");

    QTest::newRow("error in the press handler itself") << true;
    QTest::newRow("error in another handler during the drag") << false;
}

void TestLayer::boundaryCancelsCapture()
{
    QFETCH(bool, inPressHandler);

    QStringList log; // outlives the window and its handlers
    TwoBoxWindow boxes(log);
    QVERIFY(boxes.window.show());
    BareWindow& window = boxes.window;
    TPaintBox* a = boxes.a;
    // Replaces the handler that recordMouse attached. Like that one it logs exactly one entry for
    // the press, so the final check can skip one entry in both rows.
    if (inPressHandler)
        a->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
            log << "A down";
            throw EConvertError("'x' ist kein gültiger Integerwert");
        };
    QWidget* surface = LayerProbe::widget(*window.form);

    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(25, 25));
    if (!inPressHandler) {
        // Shows that the press did capture before the error comes; without this the check for no
        // capture could pass without anything having been cancelled.
        QCOMPARE(TControl::Capture(), a);
        // The failing handler has nothing to do with A, so an error anywhere in the boundary has
        // to end the drag.
        Application->Dispatch([] { throw EConvertError("'x' ist kein gültiger Integerwert"); });
    }
    QCOMPARE(TControl::Capture(), nullptr);
    QCOMPARE(shownTexts(), QStringList{"'x' ist kein gültiger Integerwert."});

    // The drag ends as a release outside A would end it, and the rest of
    // the gesture goes where the pointer is.
    QTest::mouseMove(surface, QPoint(12, 17));
    QTest::mouseMove(surface, QPoint(135, 35));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(135, 35));
    // The first entry is the press, whose text differs between the two rows. A gets its release at
    // (-1, -1), just outside itself, when the error cancels the capture. The real release later
    // goes to B, so A must not see a second one.
    QCOMPARE(log.mid(1).join(" | "), QStringLiteral("A up -1,-1 | form move 12,17 | B move 15,15 | B up 15,15"));
}

void TestLayer::conversionErrorTypedIntoAFieldReachesTheBox()
{
    // Uses the program's own window instead of a bare form, because its field handlers do the
    // conversion that fails.
    auto form = TintomatTestSupport::newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
    form->decimalRed->SetFocus();
    // Start 1 with length 0 puts the caret behind the "0" in the field, so that typing a full stop
    // gives "0." and not ".0".
    form->decimalRed->SetSelection(1, 0);

    QTest::keyClick(LayerProbe::widget(*form->decimalRed), '.');

    // The exception's own text needs no full stop at its end: the boundary adds it, as in
    // handlerBoundary.
    QCOMPARE(shownTexts(), QStringList{"'0.' ist kein gültiger Integerwert."});
    QCOMPARE(text(TintomatTestSupport::boxes().front().caption), QString::fromLatin1(kTitle));
    // The error does not undo the typing: the field keeps the text that could not be converted.
    QCOMPARE(text(form->decimalRed->Text()), QStringLiteral("0."));

    // The program goes on and the window reacts as before.
    form->decimalRed->SetText("7");
    // A valid text must again reach the other controls: the bar moves to 7, and the hex field
    // shows it with two digits, "07". The count of one box below shows that this raised no new
    // error.
    QCOMPARE(form->redTrackBar->Position(), 7);
    QCOMPARE(text(form->hexRed->Text()), QStringLiteral("07"));
    QCOMPARE(int(TintomatTestSupport::boxes().size()), 1);
}

// Supplies main() with the application object that the widgets need. The .moc include after it
// holds the generated code for the Q_OBJECT class, which is needed because the class is declared
// in a .cpp file.
QTEST_MAIN(TestLayer)
#include "tst_layer.moc"
