/*
 * Sends mouse events to the pictures of a freshly built main window and checks which colour
 * arrives in its fields, when a held button keeps picking armed, and what the pictures and buttons
 * paint. The pick tests go through click or Mouse, which address a widget directly, and then read
 * the colour fields; the painting tests grab widgets into images and read pixels. Mouse remembers
 * the pressed widget and the held buttons, so a press has to come before its moves and release.
 * Expected colours come either from fixed tables or from the picture's own canvas.
 */
#include "ControlWidget.h"
#include "tests/support/TintomatTestSupport.h"
#include "res/ColourWheelRule.h"
#include "ui/ScreenPickerGeometry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <string>

namespace {

// A second pick at a point of the colour just picked from the palette.
using PickAgain = std::function<void(TImage& palette)>;

// Silver and yellow change roles between glyphs: silver is the transparent colour of the copy
// buttons but the visible ring of the picker button.
constexpr TColor kSilver = RGB(192, 192, 192);
constexpr TColor kYellow = RGB(255, 255, 0);
constexpr TColor kNavy = RGB(0, 0, 128);
constexpr TColor kWhite = RGB(255, 255, 255);

// A colour no picture shows at the points the tests press, so that a pick
// that should not happen cannot hide behind an equal colour.
constexpr TColor kStartColour = RGB(7, 8, 9);

// Finds a picture by its component name, so that table rows can carry the name as text. The cast
// gives null both for an unknown name and for a component of another type, and qFatal ends the run
// in either case, so callers always get a valid reference.
TImage& imageNamed(const TFormTintomat& form, const QString& name)
{
    auto* image = dynamic_cast<TImage*>(form.FindComponent(name.toStdString()));
    if (!image)
        qFatal("no image named %s", qPrintable(name));
    return *image;
}

// The same lookup for a control that need not be an image, here the buttons with glyphs.
TControl& controlNamed(const TFormTintomat& form, const QString& name)
{
    auto* control = dynamic_cast<TControl*>(form.FindComponent(name.toStdString()));
    if (!control)
        qFatal("no control named %s", qPrintable(name));
    return *control;
}

// The point is relative to the control and may lie outside it: (-5, 10) becomes a screen position
// five pixels left of its edge, which the drag test uses.
QPoint globalPoint(const TControl& control, QPoint at) { return widgetOfControl(control)->mapToGlobal(at); }

// Mouse events as the window system hands them over: a press goes to the
// widget under the pointer, and while a button is held Qt sends every move
// and the release to the widget the press began on, wherever the pointer is.
// Positions are global, so a held pointer can be anywhere on the screen.
// Sent directly, so that a press at (0, 0) stays there.
class Mouse {
public:
    // The origin of the screen. It works as a parking spot for hover only while the window under
    // test does not cover it.
    static constexpr QPoint kAwayFromTheWindow{0, 0};

    // The point is relative to the control, which from here on receives the moves and the release.
    void press(const TControl& control, Qt::MouseButton button, QPoint at)
    {
        begin(QEvent::MouseButtonPress, control, button, at);
    }

    // The second press of a double-click, after the first press and release.
    void doubleClick(const TControl& control, Qt::MouseButton button, QPoint at)
    {
        begin(QEvent::MouseButtonDblClick, control, button, at);
    }

    // Needs an earlier press or double-click, as the event goes to the widget that one chose. A
    // move changes no button, so the event names none and reports the held ones through held_.
    void moveTo(QPoint global) { send(QEvent::MouseMove, Qt::NoButton, global); }

    void release(Qt::MouseButton button, QPoint global)
    {
        // The button is dropped before the event is sent, because Qt leaves the button being
        // released out of the buttons a release event reports.
        held_ &= ~button;
        send(QEvent::MouseButtonRelease, button, global);
    }

    // A move with no button held reaches the widget under the pointer
    // through the window system. The pointer first leaves for a spot beside
    // the window, as a pointer already at the point would not move at all.
    static void hover(QPoint global)
    {
        // Events are processed after each jump, so that leaving is handled before the pointer
        // arrives at its target.
        QCursor::setPos(kAwayFromTheWindow);
        QCoreApplication::processEvents();
        QCursor::setPos(global);
        QCoreApplication::processEvents();
    }

private:
    // Common to both kinds of press. The widget must be stored first, as the mapping and send use
    // it, and the button must be in held_ before the event is built, because Qt counts the pressed
    // button among those held.
    void begin(QEvent::Type type, const TControl& control, Qt::MouseButton button, QPoint at)
    {
        grabber_ = widgetOfControl(control);
        held_ |= button;
        send(type, button, grabber_->mapToGlobal(at));
    }

    void send(QEvent::Type type, Qt::MouseButton button, QPoint global)
    {
        // The local position is worked out for the pressed widget, so during a drag it can be
        // negative or beyond the widget's size. sendEvent returns after the event was handled, so
        // a test can check the fields right away without running the event loop.
        QMouseEvent event(type, grabber_->mapFromGlobal(QPointF(global)), QPointF(global), button, held_,
                          Qt::NoModifier);
        QApplication::sendEvent(grabber_, &event);
    }

    // Not owned, and null until the first press. The window must outlive the Mouse for as long as
    // events are sent.
    QWidget* grabber_ = nullptr;
    // The buttons down at this moment; a combination can be held, since each press adds one and
    // each release removes one.
    Qt::MouseButtons held_;
};

// Press and release at one point. A new Mouse is used each time, so no held button carries over
// from one click to the next.
void click(const TControl& control, Qt::MouseButton button, QPoint at)
{
    Mouse mouse;
    mouse.press(control, button, at);
    mouse.release(button, globalPoint(control, at));
}

// Paints the widget into an off-screen image, so other windows on the screen make no difference.
// The point indexes image pixels, which agree with widget coordinates at a device pixel ratio of
// 1.
QRgb renderedPixel(const TControl& control, QPoint at)
{
    return widgetOfControl(control)->grab().toImage().pixel(at);
}

} // namespace

// Qt Test pairs slots by name: the one ending in _data fills a table and its partner runs once for
// each row, so the two must be renamed together. Nothing is kept in the class; each test builds
// its own window, so no colour or armed state passes from one row to the next.
class TestPicking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void paletteCells_data();
    void paletteCells();
    void boundsTest_data();
    void boundsTest();
    void pickedColour_data();
    void pickedColour();
    void mouseDownFlag_data();
    void mouseDownFlag();
    void dragAcrossPictures_data();
    void dragAcrossPictures();
    void pickOfCurrentColourChangesNothing_data();
    void pickOfCurrentColourChangesNothing();
    void blankMagnifierTurnsWhite();
    void glyphsShowWithoutTheirTransparentColour_data();
    void glyphsShowWithoutTheirTransparentColour();
    void wheelShowsWindowFaceAroundTheDisc();
};

// Qt Test calls this slot once ahead of all the others, so the application is set up before the
// first window is made.
void TestPicking::initTestCase() { TintomatTestSupport::startApplication(); }

void TestPicking::paletteCells_data()
{
    // Cells are 10 by 10 pixels and channels rise in steps of 51. The row gives red, the column
    // modulo 6 green, and the column divided by 6 blue. Pixel (355, 25) is column 35, row 2: red 2
    // * 51 = 102, green 5 * 51 = 255, blue 5 * 51 = 255.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<TColor>("expected");
    QTest::newRow("top-left pixel is black") << 0 << 0 << RGB(0, 0, 0);
    QTest::newRow("bottom-right pixel is white") << 359 << 59 << RGB(255, 255, 255);
    QTest::newRow("next column raises green") << 10 << 0 << RGB(0, 51, 0);
    QTest::newRow("seventh column raises blue") << 60 << 0 << RGB(0, 0, 51);
    QTest::newRow("next row raises red") << 0 << 10 << RGB(51, 0, 0);
    QTest::newRow("cell (35, 2)") << 355 << 25 << RGB(102, 255, 255);
    QTest::newRow("last pixel of the first cell") << 9 << 9 << RGB(0, 0, 0);
    QTest::newRow("first pixel of the diagonal neighbour") << 10 << 10 << RGB(51, 51, 0);
}

void TestPicking::paletteCells()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(TColor, expected);
    const auto form = TintomatTestSupport::newWindow();
    // 36 columns by 6 rows of 10-pixel cells, which makes room for all 216 combinations of six
    // levels in three channels.
    QCOMPARE(form->webPalette->Picture().Width(), 360);
    QCOMPARE(form->webPalette->Picture().Height(), 60);
    QCOMPARE(rgbText(form->webPalette->Canvas().Pixel(x, y)), rgbText(expected));
}

void TestPicking::boundsTest_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("picks");
    // These sizes are written out here rather than read from the window, so a picture that changes
    // its size makes the edge rows fail.
    const struct {
        const char* name;
        int width;
        int height;
    } images[] = {{"ImagePic1", 222, 155}, {"Image1", 360, 60}, {"Image2", 202, 201}, {"Image3", kMagnifierSize, kMagnifierSize}};
    for (const auto& image : images) {
        const int midX = image.width / 2;
        const int midY = image.height / 2;
        // Adds one named row for the current picture. Together the rows state that a pick needs 0
        // < x < width and 0 < y < height. The single-edge rows keep the other coordinate in the
        // middle, so just one bound decides: for 222 by 155, (221, 77) picks and (222, 77) does
        // not.
        const auto row = [&](const char* rule, int x, int y, bool picks) {
            QTest::addRow("%s: %s", image.name, rule) << image.name << x << y << picks;
        };
        row("column 0 is never picked", 0, midY, false);
        row("row 0 is never picked", midX, 0, false);
        row("(1, 1) is picked", 1, 1, true);
        row("last column is picked", image.width - 1, midY, true);
        row("last row is picked", midX, image.height - 1, true);
        row("bottom-right pixel is picked", image.width - 1, image.height - 1, true);
        row("column at the width is outside", image.width, midY, false);
        row("row at the height is outside", midX, image.height, false);
    }
}

void TestPicking::boundsTest()
{
    QFETCH(QString, image);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, picks);
    const auto form = TintomatTestSupport::newWindow();
    // A typed colour gives the field a known value, so a press that is ignored can be told from
    // one that picks.
    typeColour(*form, kStartColour);
    TImage& picture = imageNamed(*form, image);
    // Reading a blank picture would give it one; only a pick may do that.
    const TColor underPointer = picture.HasPicture() ? picture.Canvas().Pixel(x, y) : kWhite;
    QVERIFY2(underPointer != kStartColour, "the start colour must differ from the pixel");

    click(picture, Qt::LeftButton, QPoint(x, y));

    QCOMPARE(rgbText(decimalFieldColour(*form)), rgbText(picks ? underPointer : kStartColour));
}

void TestPicking::pickedColour_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("html");
    // The point is 50 pixels right of the centre at (100, 100), half of the radius. Green and blue
    // have fallen halfway from 255 to their rim value 6, which gives 130, or 82 in hexadecimal.
    QTest::newRow("wheel halfway right is half faded red") << "Image2" << QPoint(150, 100) << "#FF8282";
    // Both background points keep off row 0 and column 0, where a press would pick nothing at all.
    QTest::newRow("wheel background picks silver") << "Image2" << QPoint(1, 199) << "#C0C0C0";
    QTest::newRow("wheel background in the top-right corner") << "Image2" << QPoint(201, 1) << "#C0C0C0";
    QTest::newRow("palette cell (35, 2)") << "Image1" << QPoint(355, 25) << "#66FFFF";
    QTest::newRow("spectrum centre is a light grey") << "ImagePic1" << QPoint(111, 77) << "#888888";
    QTest::newRow("blank magnifier picks white") << "Image3" << QPoint(40, 40) << "#FFFFFF";
}

void TestPicking::pickedColour()
{
    QFETCH(QString, image);
    QFETCH(QPoint, at);
    QFETCH(QString, html);
    const auto form = TintomatTestSupport::newWindow();

    click(imageNamed(*form, image), Qt::LeftButton, at);

    QCOMPARE(QString::fromStdString(form->htmlField->Text()), html);
    QVERIFY(TintomatTestSupport::boxTexts().empty());
}

void TestPicking::mouseDownFlag_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left button") << Qt::LeftButton;
    QTest::newRow("right button") << Qt::RightButton;
    QTest::newRow("middle button") << Qt::MiddleButton;
}

// Every button arms picking by moves, even with a press that picks nothing,
// and its release disarms it.
void TestPicking::mouseDownFlag()
{
    QFETCH(Qt::MouseButton, button);
    const auto form = TintomatTestSupport::newWindow();
    typeColour(*form, kStartColour);
    TImage& spectrum = *form->spectrum;
    const TColor dragged = spectrum.Canvas().Pixel(50, 60);
    Mouse mouse;

    // At (0, 0) a press arms picking but lies outside the range that picks, so the flag and the
    // colour can be checked apart from each other.
    mouse.press(spectrum, button, QPoint(0, 0));
    QVERIFY(form->pictureButtonHeld());
    QCOMPARE(rgbText(decimalFieldColour(*form)), rgbText(kStartColour));

    mouse.moveTo(globalPoint(spectrum, QPoint(50, 60)));
    QVERIFY(form->pictureButtonHeld());
    QCOMPARE(rgbText(decimalFieldColour(*form)), rgbText(dragged));

    mouse.release(button, globalPoint(spectrum, QPoint(50, 60)));
    QVERIFY(!form->pictureButtonHeld());

    // The flag alone would not show that moves are now ignored, so the pointer also crosses
    // another pixel with no button held, and the dragged colour must stay.
    Mouse::hover(globalPoint(spectrum, QPoint(100, 100)));
    QCOMPARE(rgbText(decimalFieldColour(*form)), rgbText(dragged));
}

void TestPicking::dragAcrossPictures_data()
{
    // True where the pressed picture keeps the pointer: positions then count relative to that
    // picture, even over another one. False where the picture under the pointer is picked from.
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("capturesPointer");
    QTest::newRow("left drag stays with its picture and any release disarms") << Qt::LeftButton << true;
    QTest::newRow("right drag picks under the pointer, a release away keeps it armed")
        << Qt::RightButton << false;
    QTest::newRow("middle drag picks under the pointer, a release away keeps it armed")
        << Qt::MiddleButton << false;
}

void TestPicking::dragAcrossPictures()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, capturesPointer);
    const auto form = TintomatTestSupport::newWindow();
    TImage& spectrum = *form->spectrum;
    Mouse mouse;

    mouse.press(spectrum, button, QPoint(10, 10));
    const TColor pressed = spectrum.Canvas().Pixel(10, 10);
    QCOMPARE(rgbText(decimalFieldColour(*form)), rgbText(pressed));

    // Five pixels left of the spectrum nothing is picked with any of the buttons, so the colour of
    // the press stays.
    mouse.moveTo(globalPoint(spectrum, QPoint(-5, 10)));
    QCOMPARE(rgbText(decimalFieldColour(*form)), rgbText(pressed));

    // Halfway to the right on the wheel. For the left button this is merely a point outside the
    // spectrum, so the field keeps its colour; for the others the wheel's half faded red arrives.
    mouse.moveTo(globalPoint(*form->colourWheel, QPoint(150, 100)));
    QCOMPARE(rgbText(decimalFieldColour(*form)), rgbText(capturesPointer ? pressed : RGB(255, 130, 130)));

    // Back inside the spectrum all buttons pick again, which shows that leaving it did not end the
    // drag.
    mouse.moveTo(globalPoint(spectrum, QPoint(20, 20)));
    const TColor back = spectrum.Canvas().Pixel(20, 20);
    QCOMPARE(rgbText(decimalFieldColour(*form)), rgbText(back));

    // The release happens over the preview, away from the picture that was pressed. The left
    // button disarms here too, while the others leave picking armed with no button down.
    mouse.release(button, globalPoint(*form->preview, QPoint(50, 20)));
    QCOMPARE(form->pictureButtonHeld(), !capturesPointer);

    // The effect of that flag: an armed window picks palette cell (35, 2) from a plain move, a
    // disarmed one keeps the last dragged colour.
    Mouse::hover(globalPoint(*form->webPalette, QPoint(355, 25)));
    QCOMPARE(rgbText(decimalFieldColour(*form)), rgbText(capturesPointer ? back : RGB(102, 255, 255)));
}

void TestPicking::pickOfCurrentColourChangesNothing_data()
{
    // The column holds the gesture itself as a function, so different ways of picking again share
    // one set of checks.
    QTest::addColumn<PickAgain>("again");
    QTest::newRow("a second press on the same pixel") << PickAgain([](TImage& palette) {
        click(palette, Qt::RightButton, QPoint(355, 25));
    });
    QTest::newRow("the second press of a double-click") << PickAgain([](TImage& palette) {
        Mouse mouse;
        mouse.doubleClick(palette, Qt::LeftButton, QPoint(355, 25));
        mouse.release(Qt::LeftButton, globalPoint(palette, QPoint(355, 25)));
    });
    // Cell (35, 2) covers x 350 to 359 and y 20 to 29, so both ends of this drag have the same
    // colour.
    QTest::newRow("a drag within one palette cell") << PickAgain([](TImage& palette) {
        Mouse mouse;
        mouse.press(palette, Qt::LeftButton, QPoint(351, 21));
        mouse.moveTo(globalPoint(palette, QPoint(358, 28)));
        mouse.release(Qt::LeftButton, globalPoint(palette, QPoint(358, 28)));
    });
}

void TestPicking::pickOfCurrentColourChangesNothing()
{
    QFETCH(PickAgain, again);
    const auto form = TintomatTestSupport::newWindow();
    click(*form->webPalette, Qt::LeftButton, QPoint(355, 25));
    QCOMPARE(QString::fromStdString(form->htmlField->Text()), "#66FFFF");
    // Created after the first pick; made earlier, it would count that pick's own changes.
    const ChangeCounter changes(*form);

    again(*form->webPalette);

    // Stricter than comparing the text, which would also match if the colour had changed and come
    // back.
    QCOMPARE(changes.all(), 0);
    QCOMPARE(QString::fromStdString(form->htmlField->Text()), "#66FFFF");
    // The recorder does see a pick that changes the colour.
    click(*form->webPalette, Qt::LeftButton, QPoint(5, 5));
    QVERIFY(changes.all() > 0);
}

void TestPicking::blankMagnifierTurnsWhite()
{
    const auto form = TintomatTestSupport::newWindow();
    TImage& magnifier = *form->magnifier;
    // The magnifier must still be blank here, as the click below is what gives it a picture.
    QVERIFY(!magnifier.HasPicture());
    // If the panel were white as well, the white pixels found after the click would prove nothing.
    QVERIFY2(renderedPixel(magnifier, QPoint(40, 40)) != qRgb(255, 255, 255),
             "before its first pick the magnifier shows the panel behind it");

    click(magnifier, Qt::LeftButton, QPoint(40, 40));

    QCOMPARE(rgbText(decimalFieldColour(*form)), rgbText(kWhite));
    QVERIFY(magnifier.HasPicture());
    const QImage shown = widgetOfControl(magnifier)->grab().toImage();
    QCOMPARE(shown.size(), QSize(kMagnifierSize, kMagnifierSize));
    constexpr int kLast = kMagnifierSize - 1;
    // Two opposite corners and the middle, so a white area that is too small or shifted is
    // noticed.
    for (const QPoint at : {QPoint(0, 0), QPoint(kLast / 2, kLast / 2), QPoint(kLast, kLast)})
        QCOMPARE(rgbText(shown.pixel(at)), rgbText(kWhite));
}

void TestPicking::glyphsShowWithoutTheirTransparentColour_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<TColor>("transparent");
    QTest::addColumn<TColor>("shown");
    QTest::newRow("HTML copy button: sheets with their navy outline, no silver")
        << "SpeedButton_cpHTML" << kSilver << kNavy;
    QTest::newRow("TColor copy button: sheets with their navy outline, no silver")
        << "SpeedButton_cpTColor" << kSilver << kNavy;
    QTest::newRow("picker button: the silver ring, no yellow") << "SpeedButton1" << kYellow << kSilver;
}

void TestPicking::glyphsShowWithoutTheirTransparentColour()
{
    QFETCH(QString, button);
    QFETCH(TColor, transparent);
    QFETCH(TColor, shown);
    const auto form = TintomatTestSupport::newWindow();
    const QImage rendered = widgetOfControl(controlNamed(*form, button))->grab().toImage();

    // The whole button is counted, face and border included, so the zero below also relies on the
    // style painting neither in exactly the transparent colour.
    int transparentPixels = 0;
    int shownPixels = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb pixel = rendered.pixel(x, y);
            // Rebuilt channel by channel, so the comparison depends on neither type's byte order
            // and leaves out the alpha of QRgb.
            const TColor colour = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
            transparentPixels += colour == transparent;
            shownPixels += colour == shown;
        }
    }
    QCOMPARE(transparentPixels, 0);
    // Without this a button that draws no glyph at all would pass.
    QVERIFY(shownPixels > 0);
}

// The grey around the disc is never drawn: the window's face shows there,
// although a pick there gives the grey.
void TestPicking::wheelShowsWindowFaceAroundTheDisc()
{
    const auto form = TintomatTestSupport::newWindow();
    // The window is grabbed rather than the wheel, because what shows around the disc belongs to
    // the window behind it.
    QWidget* window = widgetOfControl(*form);
    const QImage shown = window->grab().toImage();
    // The position is relative to the parent widget, so it fits the window's image as long as the
    // wheel sits directly in the window.
    const QPoint wheel = widgetOfControl(*form->colourWheel)->pos();
    const QRgb face = window->palette().color(QPalette::Window).rgb();
    // With a face of the same grey the checks below could not tell a drawn background from one
    // left out.
    QVERIFY(face != qRgb(192, 192, 192));

    QCOMPARE(rgbText(shown.pixel(wheel + QPoint(0, 200))), rgbText(face));
    QCOMPARE(rgbText(shown.pixel(wheel + QPoint(201, 0))), rgbText(face));
    QCOMPARE(rgbText(shown.pixel(wheel + QPoint(150, 100))), rgbText(RGB(255, 130, 130)));
    // The picture's own data still holds the grey at a corner where the screen shows the face, and
    // picks read this data.
    QCOMPARE(rgbText(form->colourWheel->Canvas().Pixel(0, 200)), rgbText(kColourWheelBackground));
}

// The test class is declared in this source file, so the code moc generates for it has to be
// included here, after the class.
QTEST_MAIN(TestPicking)
#include "tst_picking.moc"
