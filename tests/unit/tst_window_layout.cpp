// The main window as its layout table describes it, and the pure rules the
// window and the application shell follow: the title, the error box text,
// scaling, placement and stacking.

#include "LayerProbe.h"
#include "tests/support/TintomatTestSupport.h"
#include "app/ApplicationTitle.h"
#include "ui/LayoutScaling.h"
#include "ui/MainWindowLayout.h"
#include "ui/TabSequence.h"
#include "platform/runtime/TScreen.h"

#include <QLabel>
#include <QColor>
#include <QPalette>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace {

// Decodes as UTF-8, so a caption such as "Grün" compares equal to the literals below.
QString text(const String& value) { return QString::fromStdString(value); }

// Decides which horizontal checks builtAsTheTableSays makes; top and height are compared for every
// control whatever its placement. A RightLabel whose row says left 2 and width 20 may be of any
// width as long as its left and width add up to 22.
enum class Placement {
    Placed,      // left, top, width and height as in the table
    LeftLabel,   // auto-sized to its text from the table's left and top
    RightLabel,  // auto-sized to its text, keeping the table's right edge
    NoPlace,     // a component without a place on screen
};

// The twelve tab stops in the order Tab visits them.
const QStringList kTabSequence{"edtRed",      "edtGreen",  "edtBlue",  "edtHTMLColor",
                               "UpDownAllColor", "edtRGBRed", "edtRGBGreen", "edtRGBBlue",
                               "edtTColor",   "scrRed",    "scrGreen", "scrBlue"};

TComponent* find(const TForm& form, const QString& name) { return form.FindComponent(name.toStdString()); }

template <class Object>
Object* find(const TForm& form, const QString& name)
{
    // Object cannot be deduced from these arguments, so the call picks the plain overload above
    // instead of recursing. The cast gives null when the object is of another class; callers that
    // dereference the result rely on having named an object of the right class.
    return dynamic_cast<Object*>(find(form, name));
}

QString parentName(const TForm& form, const TControl& control)
{
    // The window itself is written as an empty string, which is how the test data and
    // builtAsTheTableSays spell a row without a parent. A control with no parent at all gives
    // "(none)" instead, so it cannot pass for one that stands on the window.
    if (control.Parent() == &form)
        return QString();
    return control.Parent() ? text(control.Parent()->Name) : QStringLiteral("(none)");
}

Placement placementOf(const LayoutRow& row)
{
    // Kinds that are no controls are sorted out first, as the label settings say nothing about
    // them. A label that does not size itself falls through to Placed, even if it is
    // right-justified, and so has its width compared as well.
    if (!isControl(row.kind()))
        return Placement::NoPlace;
    if (row.kind() == ObjectKind::Label && row.settings.autoSize)
        return row.settings.rightJustify ? Placement::RightLabel : Placement::LeftLabel;
    return Placement::Placed;
}

// What an object shows of its row's text, or a null string for objects
// without one.
QString shownText(TComponent* object)
{
    if (auto* label = dynamic_cast<TLabel*>(object))
        return text(label->Caption());
    if (auto* edit = dynamic_cast<TEdit*>(object))
        return text(edit->Text());
    if (auto* group = dynamic_cast<TGroupBox*>(object))
        return text(group->Caption());
    // A null string never equals a non-empty one, so a table row that gives a text to some other
    // kind of object fails in builtAsTheTableSays.
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Placement)

class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    // QTest finds these slots through the meta-object and runs them in the order declared here.
    // initTestCase runs once before the first test; a slot ending in _data fills the rows for the
    // test it is named after, which then runs once per row. A test that is not declared among the
    // slots does not run.
    void initTestCase();

    void standInFontMeasuresTheDesignHeight();
    void builtAsTheTableSays();
    void literalRows_data();
    void literalRows();
    void membersHoldTheirObjects();
    void tableChecksCatchSlips_data();
    void tableChecksCatchSlips();
    void labelFontColours_data();
    void labelFontColours();
    void componentSettings();
    void windowSettings();

    void tabStep_data();
    void tabStep();
    void tabCycle_data();
    void tabCycle();
    void initialFocusAndSelection();
    void previewStartsInButtonFace();

    void stackingFollowsTheRule_data();
    void stackingFollowsTheRule();
    void onlyTheseOverlap();
    void liesAboveWhereTheyOverlap_data();
    void liesAboveWhereTheyOverlap();

    void applicationTitle_data();
    void applicationTitle();
    void errorBoxText_data();
    void errorBoxText();
    void fontHeightScaling_data();
    void fontHeightScaling();
    void layoutScaling_data();
    void layoutScaling();
    void desktopCentre_data();
    void desktopCentre();
};

void TestWindowLayout::initTestCase() { TintomatTestSupport::startApplication(); }

// ---------------------------------------------------------------- the table

void TestWindowLayout::standInFontMeasuresTheDesignHeight()
{
    // Every geometry below is the table's at 96 dpi, unscaled: that holds
    // only when the stand-in font's "0" is 13 pixels high, as the design's.
    auto form = TintomatTestSupport::newWindow(false);
    // These three numbers are the fixed points of the scaling rules tested further down: at 96 dpi
    // the font height stays 11, and a measured text height of 13 scales nothing. When this test
    // fails, look here first before trusting a geometry failure in the tests after it.
    QCOMPARE(Screen->PixelsPerInch(), 96);
    QCOMPARE(form->FontPixelHeight(), 11);
    QCOMPARE(form->TextHeight("0"), 13);
}

// Walks the components and the table's rows in step, so the order of creation is tested together
// with the contents: component i has to be the object that row i describes.
void TestWindowLayout::builtAsTheTableSays()
{
    auto form = TintomatTestSupport::newWindow(false);
    const auto rows = mainWindowLayout();
    // QCOMPARE leaves the test on a mismatch, so the loop neither asks for a component past the
    // end nor passes over surplus ones.
    QCOMPARE(form->ComponentCount(), int(rows.size()));
    for (int index = 0; index < int(rows.size()); ++index) {
        const LayoutRow& row = rows[std::size_t(index)];
        // Counts from 1, as the slip texts of the table checks do, so the first row reads "1
        // Label1". It is a QByteArray because QVERIFY2 takes its message as a const char pointer.
        const QByteArray where = QByteArray::number(index + 1) + " " + row.name;
        TComponent* object = form->Components(index);
        QVERIFY2(text(object->Name) == QLatin1String(row.name), where);
        QVERIFY2(object->Owner() == form.get(), where);
        QVERIFY2(object->Tag == row.settings.tag, where);
        // An empty text in the table claims nothing about what the object shows, so such rows are
        // left unchecked here.
        if (!QString::fromUtf8(row.text).isEmpty())
            QVERIFY2(shownText(object) == QString::fromUtf8(row.text), where);
        if (auto* edit = dynamic_cast<TEdit*>(object))
            QVERIFY2(edit->MaxLength() == row.settings.maxLength, where);

        auto* control = dynamic_cast<TControl*>(object);
        const Placement placement = placementOf(row);
        // Checks both directions at once: an object whose kind has no place must not be a control,
        // and every other object must be one. After this line a null control means only that there
        // is no geometry to compare.
        QVERIFY2((placement == Placement::NoPlace) == !control, where);
        if (!control)
            continue;
        QVERIFY2(parentName(*form, *control) == QLatin1String(row.parent ? row.parent : ""), where);
        QVERIFY2(control->Visible() && control->Enabled(), where);
        QVERIFY2(control->Top() == row.top && control->Height() == row.height, where);
        // The width of a label that sizes itself depends on the face in use, so it is only
        // required to be positive; the label's fixed edge is checked below, and only Placed
        // controls have their width compared with the table.
        QVERIFY2(control->Width() > 0, where);
        if (placement == Placement::RightLabel)
            QVERIFY2(control->Left() + control->Width() == row.left + row.width, where);
        else
            QVERIFY2(control->Left() == row.left, where);
        if (placement == Placement::Placed)
            QVERIFY2(control->Width() == row.width, where);
    }
}

// Where literalRows finds an object among the window's components: first,
// last, or at its own row of the table, so that a control added to the
// table moves no expectation here.
enum class TablePosition { First, Last, OwnRow };
// Lets QTest carry the enum in a data column, which addColumn and QFETCH below need.
Q_DECLARE_METATYPE(TablePosition)

void TestWindowLayout::literalRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TablePosition>("position");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place"); // a null rectangle: no place on screen
    QTest::addColumn<QString>("shown");

    using enum TablePosition;
    // A width of 0 means that the width is not compared, because the label sizes itself to its
    // text. The rectangle is still not null, since its height is 13, so the object is expected to
    // be a control.
    QTest::newRow("the first object is the preview's label")
        << "Label1" << First << "TLabel" << "" << QRect(2, 2, 0, 13) << "Vorschau:";
    QTest::newRow("the red hex field in its group")
        << "edtRGBRed" << OwnRow << "TEdit" << "GroupBox3" << QRect(36, 16, 33, 21) << "0";
    QTest::newRow("a label with an umlaut")
        << "Label3" << OwnRow << "TLabel" << "" << QRect(2, 86, 0, 13) << "Grün";
    QTest::newRow("the magnifier inside its frame inside the picker's group")
        << "Image3" << OwnRow << "TImage" << "Panel1" << QRect(1, 1, 80, 80) << "";
    QTest::newRow("the blue track bar") << "scrBlue" << OwnRow << "TTrackBar" << "" << QRect(26, 102, 143, 13) << "";
    QTest::newRow("the picker's group") << "GroupBox5" << OwnRow << "TGroupBox" << "" << QRect(8, 128, 185, 97)
                                        << "Farben Picker";
    // The null rectangle makes literalRows expect an object that is no control, and the test ends
    // there without looking at parent or geometry.
    QTest::newRow("the manifest comes last") << "XPManifest1" << Last << "TXPManifest" << "" << QRect() << "";
}

// The expected values are written out in the data rather than read from the table.
// builtAsTheTableSays takes its expectations from the table itself, so a wrong number in the table
// would pass there and is caught only for the rows repeated here.
void TestWindowLayout::literalRows()
{
    QFETCH(QString, name);
    QFETCH(TablePosition, position);
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, shown);

    auto form = TintomatTestSupport::newWindow(false);
    const int rows = int(mainWindowLayout().size());
    QCOMPARE(form->ComponentCount(), rows);
    // The Latin-1 temporary lives until the whole expression ends, so the pointer handed to
    // rowIndex stays valid during the call.
    const int index = position == TablePosition::First  ? 0
                      : position == TablePosition::Last ? rows - 1
                                                        : rowIndex(mainWindowLayout(), name.toLatin1().constData());
    // Has to come before the index is used, as a misspelt name in the data would otherwise ask the
    // window for a component at a negative index.
    QVERIFY2(index >= 0, "no row of that name in the table");
    TComponent* object = form->Components(index);
    QCOMPARE(text(object->Name), name);
    QCOMPARE(text(object->ClassName()), className);
    // An empty expectation is not compared, so the rows for images and track bars say nothing
    // about a text.
    if (!shown.isEmpty())
        QCOMPARE(shownText(object), shown);
    auto* control = dynamic_cast<TControl*>(object);
    QCOMPARE(bool(control), !place.isNull());
    if (!control)
        return;
    QCOMPARE(parentName(*form, *control), parent);
    QCOMPARE(control->Left(), place.left());
    QCOMPARE(control->Top(), place.top());
    QCOMPARE(control->Height(), place.height());
    if (place.width() > 0)
        QCOMPARE(control->Width(), place.width());
}

void TestWindowLayout::membersHoldTheirObjects()
{
    // A few members beside their objects' own names: the table binds each
    // member to the object of its row.
    auto form = TintomatTestSupport::newWindow(false);
    QCOMPARE(form->hexRed, find<TEdit>(*form, "edtRGBRed"));
    QCOMPARE(form->magnifier, find<TImage>(*form, "Image3"));
    QCOMPARE(form->pickerButton, find<TSpeedButton>(*form, "SpeedButton1"));
    QCOMPARE(form->redTrackBar, find<TTrackBar>(*form, "scrRed"));
    QCOMPARE(form->pickerTimer, find<TTimer>(*form, "TimerScreenPicker"));
    QCOMPARE(form->manifest, find<TXPManifest>(*form, "XPManifest1"));
}

void TestWindowLayout::tableChecksCatchSlips_data()
{
    // The number selects the case in tableChecksCatchSlips that spoils the table; the two lists
    // have to be kept in step. 0 has no case and leaves the table sound.
    QTest::addColumn<int>("slip");
    QTest::addColumn<QString>("row"); // the row the slip text names

    QTest::newRow("a sound table passes") << 0 << "";
    // The fragment carries the quote that closes the row's name and the opening bracket; the test
    // adds the rest. Of two rows that clash, the later one is named: here the third row, which the
    // slip renames from "Bar" to "Field".
    QTest::newRow("two rows of one name") << 1 << "Field\" (row 3";
    QTest::newRow("a parent named after its child") << 2 << "Field\" (row 2";
    QTest::newRow("a misspelt parent") << 3 << "Field\" (row 2";
    QTest::newRow("a label as a parent") << 4 << "Field\" (row 2";
    QTest::newRow("two rows in one member") << 5 << "Caption\" (row 4";
    QTest::newRow("a key-press handler on a track bar") << 6 << "Bar\" (row 3";
    QTest::newRow("an event without its handler") << 7 << "Bar\" (row 3";
    QTest::newRow("one event wired twice") << 8 << "Field\" (row 2";
    QTest::newRow("a label naming a misspelt object") << 9 << "Caption\" (row 4";
    QTest::newRow("a track bar naming another object") << 10 << "Bar\" (row 3";
}

void TestWindowLayout::tableChecksCatchSlips()
{
    QFETCH(int, slip);
    QFETCH(QString, row);

    // A small table of the window's own members, each slip made once.
    using F = TFormTintomat;
    // Sound as it stands: "Field" follows its parent "Group", and "Caption" names the existing
    // "Bar". "Field" and "Bar" fill only their first event, which leaves events[1] free for slips
    // 6 to 8. The array is local, so each data row starts from a fresh table and no slip carries
    // over into the next.
    LayoutRow rows[] = {
        {"Group", member<&F::hexGroup>(), nullptr, 0, 0, 10, 10, "", {}, {}, {}},
        {"Field", member<&F::hexRed>(), "Group", 0, 0, 5, 5, "", {}, {}, {{onChange(&F::hexFieldChange)}}},
        {"Bar", member<&F::redTrackBar>(), nullptr, 0, 20, 10, 5, "", {}, {}, {{onChange(&F::trackBarChange)}}},
        {"Caption", member<&F::previewLabel>(), nullptr, 0, 30, 10, 5, "", {.labelFor = "Bar"}, {}, {}},
    };
    switch (slip) {
    case 1:
        rows[2].name = "Field";
        break;
    case 2:
        rows[1].parent = "Bar";
        break;
    case 3:
        rows[1].parent = "Grup";
        break;
    case 4:
        rows[1].parent = "Caption";
        break;
    case 5:
        // "Group" in the first row already holds this member, so the fourth row is the one
        // reported.
        rows[3].member = member<&F::hexGroup>();
        break;
    case 6:
        rows[2].events[1] = onKeyPress(&F::hexFieldKeyPress);
        break;
    case 7:
        // Only the event's name is set and its handler stays empty, which is the slip; the valid
        // OnChange in events[0] is untouched.
        rows[2].events[1].event = EventName::OnMouseUp;
        break;
    case 8:
        // The first event of "Field" is already an OnChange. The handler differs, so the slip lies
        // in the repeated event and not in a repeated handler.
        rows[1].events[1] = onChange(&F::decimalFieldChange);
        break;
    case 9:
        rows[3].accessible.labelFor = "Baar";
        break;
    case 10:
        rows[2].accessible.labelFor = "Field";
        break;
    }
    // A slip has to fail at least one of the six checks. Which one is not told here, as && stops
    // at the first failure; the slip text below pins down the row.
    const bool sound = namesAreUnique(rows) && parentsComeFirst(rows) && membersAreDistinct(rows) &&
                       eventsFitTheirObjects(rows) && eventsHaveHandlers(rows) && labelsNameControls(rows);
    QCOMPARE(sound, slip == 0);
    // The start-up check names the row, where an abort would name none.
    const QString slipText = QString::fromStdString(layoutTableSlip(rows));
    QCOMPARE(slipText.isEmpty(), slip == 0);
    // For slip 1 the text has to begin with: the layout table's row "Field" (row 3). What follows
    // the bracket is left open, so the wording of the reason can change without touching this
    // test.
    if (slip != 0)
        QVERIFY2(slipText.startsWith("the layout table's row \"" + row + ")"), qPrintable(slipText));
}

void TestWindowLayout::labelFontColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("Label2 is red") << "Label2" << QColor(255, 0, 0);
    QTest::newRow("Label3 is the dark green") << "Label3" << QColor(0, 128, 0);
    QTest::newRow("Label4 is blue") << "Label4" << QColor(0, 0, 255);
    // Taken from the palette and not written as a fixed colour, since it follows the desktop the
    // test runs on.
    QTest::newRow("Label1 has the window's text colour")
        << "Label1" << QApplication::palette().color(QPalette::WindowText);
}

void TestWindowLayout::labelFontColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);

    auto form = TintomatTestSupport::newWindow(false);
    QWidget* label = LayerProbe::widget(*find<TLabel>(*form, name));
    // WindowText is the palette role in which a QLabel draws its text, so this looks at the colour
    // that reaches the Qt widget and not at a property of the control.
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
}

void TestWindowLayout::componentSettings()
{
    auto form = TintomatTestSupport::newWindow(false);

    for (TTrackBar* bar : {form->redTrackBar, form->greenTrackBar, form->blueTrackBar}) {
        QCOMPARE(bar->Min(), 0);
        QCOMPARE(bar->Max(), 255);
        QCOMPARE(bar->Position(), 0);
    }
    QCOMPARE(form->stepper->Min(), 0);
    QCOMPARE(form->stepper->Max(), 2);
    // Resting at 1 in a range from 0 to 2 leaves the stepper one step free in either direction.
    QCOMPARE(form->stepper->Position(), 1);
    QCOMPARE(form->stepper->Orientation(), TUDOrientation::udHorizontal);

    QCOMPARE(form->pickerTimer->Interval(), 55);
    QVERIFY(!form->pickerTimer->Enabled());
    QVERIFY(form->colourDialog->FullOpen);

    QCOMPARE(form->preview->BevelOuter(), TBevelCut::bvRaised);
    QVERIFY(!form->preview->ParentBackground());
    QCOMPARE(form->magnifierFrame->BevelOuter(), TBevelCut::bvLowered);
    QVERIFY(form->magnifierFrame->ParentBackground());
}

void TestWindowLayout::windowSettings()
{
    auto form = TintomatTestSupport::newWindow();
    QCOMPARE(text(form->Caption()), QStringLiteral("Tintomat"));
    QCOMPARE(form->ClientWidth(), 639);
    QCOMPARE(form->ClientHeight(), 320);

    // Fixed: the window keeps its size whatever asks it to change.
    QWidget* window = LayerProbe::widget(*form);
    QCOMPARE(window->minimumSize(), QSize(639, 320));
    QCOMPARE(window->maximumSize(), QSize(639, 320));
    // Equal minimum and maximum sizes make Qt clamp every resize, so the request for 700 x 400
    // ends at 639 x 320 again.
    window->resize(700, 400);
    QCOMPARE(window->size(), QSize(639, 320));
}

// ---------------------------------------------------------------- focus

void TestWindowLayout::tabStep_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("to");

    QTest::newRow("Tab from scrBlue wraps to edtRed") << "scrBlue" << false << "edtRed";
    QTest::newRow("Shift+Tab from edtRed wraps to scrBlue") << "edtRed" << true << "scrBlue";
    QTest::newRow("Tab leaves a group box for the next one's field") << "edtBlue" << false << "edtHTMLColor";
    QTest::newRow("Tab from a field reaches the up-down") << "edtHTMLColor" << false << "UpDownAllColor";
    QTest::newRow("Shift+Tab from a track bar goes back into a group box") << "scrRed" << true << "edtTColor";
}

void TestWindowLayout::tabStep()
{
    QFETCH(QString, from);
    QFETCH(bool, backwards);
    QFETCH(QString, to);

    auto form = TintomatTestSupport::newWindow();
    // Only the active window has a focus widget. Without the wait, SetFocus might not take effect
    // yet and QApplication::focusWidget() could be null when the key is sent to it.
    QVERIFY(QTest::qWaitForWindowActive(LayerProbe::widget(*form)));
    find<TWinControl>(*form, from)->SetFocus();
    // Makes sure of the starting point, so that a failure at the end speaks of the Tab step and
    // not of a control that refused the focus.
    QCOMPARE(LayerProbe::focusedName(), from);

    // QWidget takes Key_Tab with Shift as a step backwards, just as it takes Key_Backtab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);

    QCOMPARE(LayerProbe::focusedName(), to);
}

void TestWindowLayout::tabCycle_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("visited");

    // The window starts with the focus in edtRed, so the first Tab lands on the second stop.
    // Moving the front to the back gives edtGreen, edtBlue and so on to scrBlue, then edtRed.
    // Backwards needs no such turn: the reversed list already starts with scrBlue and ends with
    // edtRed.
    QStringList forwards = kTabSequence.mid(1);
    forwards << kTabSequence.front();
    QStringList reverse;
    for (auto it = kTabSequence.crbegin(); it != kTabSequence.crend(); ++it)
        reverse << *it;

    QTest::newRow("Tab visits the twelve stops in order and wraps") << false << forwards;
    QTest::newRow("Shift+Tab visits them in reverse and wraps") << true << reverse;
}

void TestWindowLayout::tabCycle()
{
    QFETCH(bool, backwards);
    QFETCH(QStringList, visited);

    QStringList tableSequence;
    for (const std::string& name : tabSequence(mainWindowLayout()))
        tableSequence << text(name);
    // Compares the order worked out from the table with the literal list first, so a change in the
    // table shows up here before any key is sent.
    QCOMPARE(tableSequence, kTabSequence);

    auto form = TintomatTestSupport::newWindow();
    QVERIFY(QTest::qWaitForWindowActive(LayerProbe::widget(*form)));
    QCOMPARE(LayerProbe::focusedName(), QStringLiteral("edtRed"));

    QStringList seen;
    // One key for each stop, so the walk ends where it began and the wrap is covered. The focus
    // widget is asked for anew each time, as the key must go to whichever control holds the focus
    // now.
    for (int i = 0; i < kTabSequence.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        seen << LayerProbe::focusedName();
    }
    // Joined into one string so that a failure prints both whole sequences and not just the first
    // stop that differs.
    QCOMPARE(seen.join(" "), visited.join(" "));
}

void TestWindowLayout::initialFocusAndSelection()
{
    auto form = TintomatTestSupport::newWindow();
    QVERIFY(QTest::qWaitForWindowActive(LayerProbe::widget(*form)));

    QCOMPARE(LayerProbe::focusedName(), QStringLiteral("edtRed"));
    QVERIFY(form->decimalRed->Focused());
    // The field's one character is selected from position 0, so typing a digit right after the
    // start replaces the 0 instead of being added to it.
    QCOMPARE(text(form->decimalRed->SelText()), QStringLiteral("0"));
    QCOMPARE(form->decimalRed->SelStart(), 0);
    QCOMPARE(form->decimalRed->SelLength(), 1);
}

void TestWindowLayout::previewStartsInButtonFace()
{
    auto form = TintomatTestSupport::newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
    QCoreApplication::processEvents();

    QCOMPARE(form->preview->Color(), clBtnFace);
    // Shown as the desktop's button face, not as the black the fields
    // describe.
    const QImage shown = LayerProbe::onScreen(*form->preview);
    QVERIFY(!shown.isNull());
    const QColor buttonFace = QApplication::palette().color(QPalette::Window);
    // The middle of the panel lies away from its raised bevel, whose edges are drawn in other
    // colours.
    QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), buttonFace);
    // Guards the comparison above: on a desktop whose button face were black, a preview wrongly
    // painted black would pass it.
    QVERIFY(buttonFace != QColor(Qt::black));
}

// ---------------------------------------------------------------- stacking

void TestWindowLayout::stackingFollowsTheRule_data()
{
    QTest::addColumn<QString>("parent"); // empty: the window itself

    QTest::newRow("window") << "";
    QTest::newRow("GroupBox1") << "GroupBox1";
    QTest::newRow("GroupBox2") << "GroupBox2";
    QTest::newRow("GroupBox3") << "GroupBox3";
    QTest::newRow("GroupBox4") << "GroupBox4";
    QTest::newRow("GroupBox5") << "GroupBox5";
    QTest::newRow("Panel1") << "Panel1";
}

// Builds the expected order from the components alone, then sorts the same names by their real
// stacking and compares the two. Names are collected in order of creation, so a later object
// stands after, and thus above, an earlier one of its sort.
void TestWindowLayout::stackingFollowsTheRule()
{
    QFETCH(QString, parent);

    // Windowed controls lie above drawn-only ones; within each sort a later
    // object lies above an earlier one.
    auto form = TintomatTestSupport::newWindow(false);
    QStringList drawnOnly;
    QStringList windowed;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(form->Components(i));
        // An empty parent selects the controls on the window itself, as parentName gives an empty
        // string for them.
        if (!control || parentName(*form, *control) != parent)
            continue;
        (dynamic_cast<TWinControl*>(control) ? windowed : drawnOnly) << text(control->Name);
    }
    // Bottom first: all drawn-only controls, then all windowed ones. A label created after an edit
    // field is therefore still expected below it.
    const QStringList expected = drawnOnly + windowed;

    QStringList bottomFirst = expected;
    std::sort(bottomFirst.begin(), bottomFirst.end(), [&](const QString& a, const QString& b) {
        // A lower stacking index means further down, so the ascending sort gives the bottom
        // control first.
        return LayerProbe::stackingIndex(*find<TControl>(*form, a)) < LayerProbe::stackingIndex(*find<TControl>(*form, b));
    });
    QCOMPARE(bottomFirst.join(" "), expected.join(" "));
}

void TestWindowLayout::onlyTheseOverlap()
{
    // Siblings lie side by side, but for the track bars over the stepper,
    // the pairs that liesAboveWhereTheyOverlap checks: an object placed over
    // another shows up here. The channel captions end before their track
    // bars, in whatever face stands in for the designed one.
    auto form = TintomatTestSupport::newWindow(false);
    QStringList overlapping;
    std::vector<TControl*> controls;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(form->Components(i)))
            controls.push_back(control);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Stopping short of i visits each pair once, with the earlier object first. That fixes
        // both the order of names in a pair and the order of the pairs in the expected list.
        for (std::size_t j = 0; j < i; ++j) {
            const TControl& a = *controls[j];
            const TControl& b = *controls[i];
            const QRect first(a.Left(), a.Top(), a.Width(), a.Height());
            const QRect second(b.Left(), b.Top(), b.Width(), b.Height());
            // Left and Top count from the parent, so rectangles can be compared only among
            // siblings. Controls that merely touch do not count: one at left 0 with width 10 and
            // another at left 10 share no column.
            if (a.Parent() == b.Parent() && first.intersects(second))
                overlapping << text(a.Name) + " " + text(b.Name);
        }
    }
    QCOMPARE(overlapping, QStringList({"UpDownAllColor scrRed", "UpDownAllColor scrGreen", "UpDownAllColor scrBlue"}));
}

void TestWindowLayout::liesAboveWhereTheyOverlap_data()
{
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<bool>("overlapping");

    QTest::newRow("scrRed above UpDownAllColor") << "scrRed" << "UpDownAllColor" << true;
    QTest::newRow("scrGreen above UpDownAllColor") << "scrGreen" << "UpDownAllColor" << true;
    QTest::newRow("scrBlue above UpDownAllColor") << "scrBlue" << "UpDownAllColor" << true;
    // In the designed face "Rot" ends one column under scrRed; a wider
    // stand-in face is narrowed until each caption ends before its bar.
    QTest::newRow("Label2 under scrRed") << "scrRed" << "Label2" << false;
    QTest::newRow("Label3 under scrGreen") << "scrGreen" << "Label3" << false;
    QTest::newRow("Label4 under scrBlue") << "scrBlue" << "Label4" << false;
}

void TestWindowLayout::liesAboveWhereTheyOverlap()
{
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QFETCH(bool, overlapping);

    auto form = TintomatTestSupport::newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
    const TControl& top = *find<TControl>(*form, upper);
    const TControl& bottom = *find<TControl>(*form, lower);

    // Checked for every row, also for pairs that do not overlap in the present face, since a wider
    // caption could make them meet.
    QVERIFY(LayerProbe::stackingIndex(top) > LayerProbe::stackingIndex(bottom));

    const QRect topRect(top.Left(), top.Top(), top.Width(), top.Height());
    const QRect bottomRect(bottom.Left(), bottom.Top(), bottom.Width(), bottom.Height());
    const QRect overlap = topRect.intersected(bottomRect);
    // A false in the data does not demand that the two lie apart. Without an overlap there is no
    // point to probe and the stacking index has to do; if the face in use does make them overlap,
    // the test goes on and probes them as well.
    if (!overlapping && overlap.isEmpty())
        return;
    QVERIFY2(!overlap.isEmpty(), "the two do overlap");
    // Both controls are children of the window, so their shared rectangle is already in the
    // window's coordinates.
    const QPoint at = LayerProbe::widget(*form)->mapToGlobal(overlap.center());
    // Asks Qt which widget is found at that point on the screen, which tests the real stacking
    // independently of the stacking index.
    QWidget* hit = QApplication::widgetAt(at);
    QVERIFY(hit);
    QCOMPARE(text(controlForWidget(hit)->Name), upper);
}

// ---------------------------------------------------------------- pure rules

void TestWindowLayout::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("TINTOMAT.EXE on a Linux path") << "/opt/tools/TINTOMAT.EXE" << "Tintomat";
    // The first dot of the file name counts, not the last: "picker.old.exe" gives "picker", where
    // cutting only the extension would leave "picker.old".
    QTest::newRow("cut at the first dot") << "picker.old.exe" << "picker";
    QTest::newRow("the installed program keeps its lower-case first character")
        << "/usr/bin/tintomat" << "tintomat";
    QTest::newRow("an upper-case first character stays upper case") << "/x/PICKER" << "Picker";
    QTest::newRow("a lower-case first character stays lower case") << "/x/pICKER.EXE" << "picker";
    QTest::newRow("a dot in a folder name does not cut") << "/opt/v1.2/TINTOMAT" << "Tintomat";
    // With no slash in it, the whole text is the file name: the leading C keeps its case, the rest
    // is lowered, and the part from the dot on is dropped.
    QTest::newRow("a backslash is no separator on Linux") << "C:\\Tools\\TINTOMAT.EXE" << "C:\\tools\\tintomat";
    QTest::newRow("non-ASCII letters after the first are lowered") << "/opt/GRÜNTÖNE.EXE" << "Grüntöne";
    // "Ü" takes two bytes in UTF-8, so this row fails if the first byte is kept where the first
    // character is meant.
    QTest::newRow("a non-ASCII first character keeps its case") << "/opt/ÜBERSICHT" << "Übersicht";
    QTest::newRow("a non-ASCII lower-case first character stays") << "/opt/élan.bin" << "élan";
    QTest::newRow("a name that starts with a dot is empty") << "/opt/.hidden" << "";
    QTest::newRow("an empty path gives an empty title") << "" << "";
}

void TestWindowLayout::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);

    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(text(::applicationTitle(path.toStdString())), title);
}

void TestWindowLayout::errorBoxText_data()
{
    // The rows mark out a rule by character code: a full stop is added only when the last
    // character comes after '.' in the code table. Space, '!', the quote, ',' and '-' come before
    // it and stay as they are, while '/', digits and letters come after it.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("ends in a full stop: none added") << "Fertig." << "Fertig.";
    QTest::newRow("ends in a space: unchanged") << "Fehler " << "Fehler ";
    QTest::newRow("ends in '!': unchanged") << "Halt!" << "Halt!";
    QTest::newRow("ends in ',': unchanged") << "erstens," << "erstens,";
    QTest::newRow("ends in '-': unchanged") << "Rot-" << "Rot-";
    QTest::newRow("ends in a quote, below '.': unchanged") << "'x'" << "'x'";
    QTest::newRow("ends in a letter: full stop added")
        << "'1.' ist kein gültiger Integerwert" << "'1.' ist kein gültiger Integerwert.";
    QTest::newRow("ends in '/', just above '.': full stop added") << "a/" << "a/.";
    QTest::newRow("ends in a digit: full stop added") << "Wert 5" << "Wert 5.";
    // The last byte of "ü" in UTF-8 is 0xBC, which is negative in a signed char and would then
    // rank below '.'. This row fails if the ending is compared that way.
    QTest::newRow("ends in 'ü': full stop added") << "grün" << "grün.";
}

void TestWindowLayout::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    QCOMPARE(text(::errorBoxText(message.toStdString())), shown);
}

void TestWindowLayout::fontHeightScaling_data()
{
    QTest::addColumn<int>("pixelsPerInch");
    QTest::addColumn<int>("fontHeight");

    QTest::newRow("96 dpi keeps the design height 11") << 96 << 11;
    // 11 x 120 / 96 = 13.75, which rounds to 14; cutting off the fraction would give 13.
    QTest::newRow("120 dpi grows the font to 14") << 120 << 14;
    // Settles the halfway case: 16.5 goes up to 17, where rounding halves to the even number would
    // give 16.
    QTest::newRow("144 dpi: 16.5 rounds to 17") << 144 << 17;
    QTest::newRow("72 dpi shrinks it to 8") << 72 << 8;
}

void TestWindowLayout::fontHeightScaling()
{
    QFETCH(int, pixelsPerInch);
    QFETCH(int, fontHeight);

    QCOMPARE(scaledFontHeight(11, pixelsPerInch, 96), fontHeight);
}

void TestWindowLayout::layoutScaling_data()
{
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("scaled");

    QTest::newRow("the design height 13 scales nothing") << 13 << 639 << 639;
    // 639 x 16 / 13 = 786.46.
    QTest::newRow("16 over 13 scales the client width 639 to 786") << 16 << 639 << 786;
    // 320 x 16 / 13 = 393.85. Together with the row above, which goes down from 786.46, this shows
    // rounding to the nearest pixel and not truncation.
    QTest::newRow("16 over 13 scales the client height 320 to 394") << 16 << 320 << 394;
    QTest::newRow("16 over 13 scales 13 to 16") << 16 << 13 << 16;
    QTest::newRow("16 over 13 leaves 1 at 1") << 16 << 1 << 1;
    QTest::newRow("16 over 13 scales 0 to 0") << 16 << 0 << 0;
}

void TestWindowLayout::layoutScaling()
{
    QFETCH(int, measured);
    QFETCH(int, value);
    QFETCH(int, scaled);

    const LayoutScaling scaling = scalingForTextHeight(measured, 13);
    QCOMPARE(scaling.apply(value), scaled);
    // Only the design's own text height counts as not scaling, even though small values such as 1
    // and 0 come out unchanged at 16 too.
    QCOMPARE(scaling.scales(), measured != 13);
}

void TestWindowLayout::desktopCentre_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("placed");

    const QRect fullHd(0, 0, 1920, 1080);
    // (1920 - 645) / 2 = 637.5 and (1080 - 349) / 2 = 365.5.
    QTest::newRow("1920 x 1080 with odd outer sizes truncates") << fullHd << QSize(645, 349) << QPoint(637, 365);
    // (1920 - 641) / 2 = 639.5 gives 639, and (1080 - 344) / 2 is exactly 368.
    QTest::newRow("1920 x 1080 with even outer sizes") << fullHd << QSize(641, 344) << QPoint(639, 368);
    // (1920 - 2000) / 2 = -40 would put the left edge off the desktop, so it is held at 0; the top
    // is still centred as usual, as each axis is treated on its own.
    QTest::newRow("wider than the desktop stands at left 0") << fullHd << QSize(2000, 349) << QPoint(0, 365);
    QTest::newRow("larger than the desktop stands at 0, 0") << fullHd << QSize(2001, 1201) << QPoint(0, 0);
    QTest::newRow("one pixel larger: -0.5 truncates to 0") << fullHd << QSize(1921, 1081) << QPoint(0, 0);
    // Centred on the desktop's true rectangle, whose origin lies left of or
    // above the primary monitor.
    QTest::newRow("a monitor left of the primary one")
        << QRect(-1280, 0, 3200, 1080) << QSize(645, 349) << QPoint(-1280 + 1277, 365);
    // The distance is truncated before the desktop's origin is added: (2160 - 349) / 2 = 905.5
    // becomes 905, and the top is -1080 + 905 = -175. Truncating the sum of -174.5 instead would
    // give -174.
    QTest::newRow("a monitor above the primary one")
        << QRect(0, -1080, 1920, 2160) << QSize(645, 349) << QPoint(637, -1080 + 905);
    // (3200 - 4000) / 2 = -400 is held at 0 as a distance from the desktop's left edge. The window
    // therefore stands at -1280, the desktop's own left, and not at coordinate 0.
    QTest::newRow("larger than a desktop with its origin left of 0")
        << QRect(-1280, 0, 3200, 1080) << QSize(4000, 349) << QPoint(-1280, 365);
}

void TestWindowLayout::desktopCentre()
{
    QFETCH(QRect, desktop);
    QFETCH(QSize, outer);
    QFETCH(QPoint, placed);

    // Right and bottom are given as the first column and row past the desktop, 1920 and 1080 for
    // the plain case. QRect's own right() and bottom() would be one less each.
    const TPoint at = TForm::DesktopCentre(
        Rect(desktop.left(), desktop.top(), desktop.left() + desktop.width(), desktop.top() + desktop.height()),
        outer.width(), outer.height());
    QCOMPARE(QPoint(at.X, at.Y), placed);
}

// Supplies main, which creates the QApplication and runs the slots above. The include after it
// brings in the meta-object code, needed here because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
