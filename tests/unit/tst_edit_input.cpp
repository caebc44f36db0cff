// What the text fields do with the user's own input beyond plain typing:
// the selection they keep when the focus moves on, which the copy buttons
// copy, and Qt's editing shortcuts, which the channel fields' key filters
// see as the control characters they are on the classic desktop.

#include "LayerProbe.h"
#include "tests/support/NamedControl.h"
#include "tests/support/TintomatTestSupport.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TTrackBar.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace {

// Put on the clipboard before the copy button is pressed. No field ever shows this text, so
// finding it afterwards proves that the button copied nothing.
const QString kUntouched = QStringLiteral("what the clipboard held before");

// The cast gives null if the widget behind the field is not a QLineEdit; the callers use the
// result without a check.
QLineEdit* lineEditOf(const TEdit& field) { return qobject_cast<QLineEdit*>(LayerProbe::widget(field)); }

// Keyboard focus exists only in an active window, so the tests that press keys or look at the
// focus start from here. The caller owns the form and must keep it alive while it uses references
// to its fields.
std::unique_ptr<TFormTintomat> activeWindow()
{
    auto form = TintomatTestSupport::newWindow();
    QWidget* window = LayerProbe::widget(*form);
    window->activateWindow();
    // QVERIFY returns without a value and cannot be used in a function that returns the form, so a
    // failure ends the whole run.
    if (!QTest::qWaitForWindowActive(window))
        qFatal("the window never became active");
    return form;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // The focus widget is looked up at every key press, so after a Tab the next key goes to the
    // field just entered. Some widget must have the focus already.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Moves the focus with Tab from edtRed on until it is in the named field.
void tabInto(const TFormTintomat& form, const char* name)
{
    // A fixed starting field makes the way to the target the same in every test. The target is
    // reached with real Tab presses because entering by Tab selects the whole text of a line edit,
    // which the tests build on.
    named<TEdit>(form, "edtRed").SetFocus();
    // The limit of 20 ends the loop if the field is not in the tab order; the check below then
    // reports its name.
    for (int presses = 0; presses < 20 && !named<TEdit>(form, name).Focused(); ++presses)
        press(Qt::Key_Tab);
    QVERIFY2(named<TEdit>(form, name).Focused(), name);
}

void clickInto(const TFormTintomat& form, const char* name)
{
    // The point lies close to the left edge, inside the edit. Unlike Tab, a click only places the
    // caret and selects nothing.
    QTest::mouseClick(LayerProbe::widget(named<TEdit>(form, name)), Qt::LeftButton, {}, QPoint(3, 5));
}

// What the user did before pressing the copy button of the HTML field.
enum class Before {
    TabInThenTabOn,
    TabInThenClickElsewhere,
    TabInThenShiftTabBack,
    PartSelectedThenTabOn,
    ClickInThenTabOn,
    TabInTabOnThenColourChanges,
    TabInTabOnThenEqualWrite,
    TabInTabOnThenClickBackIn,
};

} // namespace

// Lets the enum travel through a test table column and QFETCH. The macro has to stand at global
// scope, hence outside the unnamed namespace above.
Q_DECLARE_METATYPE(Before)

class TestEditInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TintomatTestSupport::startApplication(); }

    void copyButtonCopiesTheSelectionKeptAcrossFocusLoss_data()
    {
        QTest::addColumn<Before>("before");
        QTest::addColumn<QString>("copied");

        QTest::newRow("Tab in, Tab on: the whole text") << Before::TabInThenTabOn << "#FFFFFF";
        QTest::newRow("Tab in, a click into another field: the whole text")
            << Before::TabInThenClickElsewhere << "#FFFFFF";
        QTest::newRow("Tab in, Shift+Tab back: the whole text") << Before::TabInThenShiftTabBack << "#FFFFFF";
        // End drops the selection made by Tab and puts the caret behind "#FFFFFF"; two steps left
        // with Shift then select the last two characters, "FF".
        QTest::newRow("two characters selected with Shift+Left, Tab on: those two")
            << Before::PartSelectedThenTabOn << "FF";
        QTest::newRow("a click in selects nothing, Tab on: clipboard untouched")
            << Before::ClickInThenTabOn << kUntouched;
        // The colour changes from (255, 255, 255) to (255, 255, 254), so the text becomes a
        // different one and the kept selection no longer belongs to it.
        QTest::newRow("a rewrite after focus loss clears the selection: clipboard untouched")
            << Before::TabInTabOnThenColourChanges << kUntouched;
        QTest::newRow("an equal write changes nothing: the whole text")
            << Before::TabInTabOnThenEqualWrite << "#FFFFFF";
        QTest::newRow("a click back in places the caret: clipboard untouched")
            << Before::TabInTabOnThenClickBackIn << kUntouched;
    }

    void copyButtonCopiesTheSelectionKeptAcrossFocusLoss()
    {
        QFETCH(Before, before);
        QFETCH(QString, copied);
        auto form = activeWindow();
        setColour(*form, RGB(255, 255, 255));
        TEdit& html = named<TEdit>(*form, "edtHTMLColor");
        // Set anew for each row, as the clipboard outlives the window and would still hold what
        // the row before copied.
        QGuiApplication::clipboard()->setText(kUntouched);

        switch (before) {
        case Before::TabInThenTabOn:
            tabInto(*form, "edtHTMLColor");
            press(Qt::Key_Tab);
            break;
        case Before::TabInThenClickElsewhere:
            tabInto(*form, "edtHTMLColor");
            clickInto(*form, "edtTColor");
            break;
        case Before::TabInThenShiftTabBack:
            tabInto(*form, "edtHTMLColor");
            // Qt reports Tab with Shift as a key of its own, Backtab.
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Before::PartSelectedThenTabOn:
            tabInto(*form, "edtHTMLColor");
            press(Qt::Key_End);
            press(Qt::Key_Left, Qt::ShiftModifier);
            press(Qt::Key_Left, Qt::ShiftModifier);
            press(Qt::Key_Tab);
            break;
        case Before::ClickInThenTabOn:
            clickInto(*form, "edtHTMLColor");
            press(Qt::Key_Tab);
            break;
        case Before::TabInTabOnThenColourChanges:
            tabInto(*form, "edtHTMLColor");
            press(Qt::Key_Tab);
            setColour(*form, RGB(255, 255, 254));
            break;
        case Before::TabInTabOnThenEqualWrite:
            tabInto(*form, "edtHTMLColor");
            press(Qt::Key_Tab);
            // Writes the text the field already shows. Going through setColour would not single
            // out this one field.
            Application->Dispatch([&] { html.SetText("#FFFFFF"); });
            break;
        case Before::TabInTabOnThenClickBackIn:
            tabInto(*form, "edtHTMLColor");
            press(Qt::Key_Tab);
            clickInto(*form, "edtHTMLColor");
            // The focus must leave again, because the checks below expect a field without it in
            // every case.
            press(Qt::Key_Tab);
            break;
        }
        // These two checks make sure that the button is tested on the kept selection: nothing is
        // highlighted in the line edit at this moment, so what gets copied must have been
        // remembered elsewhere.
        QVERIFY(!html.Focused());
        QVERIFY2(!lineEditOf(html)->hasSelectedText(), "a field without the focus shows no selection");

        QTest::mouseClick(LayerProbe::widget(named<TControl>(*form, "SpeedButton_cpHTML")), Qt::LeftButton);

        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    void focusComingBackBringsTheSelectionBack()
    {
        // After a modal box, say: the focus returns by the program's hand.
        auto form = activeWindow();
        setColour(*form, RGB(255, 255, 255));
        tabInto(*form, "edtHTMLColor");
        press(Qt::Key_End);
        press(Qt::Key_Left, Qt::ShiftModifier);
        press(Qt::Key_Tab);
        TEdit& html = named<TEdit>(*form, "edtHTMLColor");

        html.SetFocus();

        QCOMPARE(lineEditOf(html)->selectedText(), QStringLiteral("F"));
        // "#FFFFFF" has seven characters, so End is position 7 and one step left with Shift
        // selects the character at position 6.
        QCOMPARE(html.SelStart(), 6);
    }

    void editingShortcutsPassTheKeyFilters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("caretAtEnd");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");

        // The column is an int, and a table row takes only values of exactly the column's type, so
        // the enum is converted here; the test slot casts it back.
        const int ctrl = Qt::ControlModifier;
        // Each of these would empty the field at that caret in Qt's own line
        // edit, which the channel field then turns into "0".
        QTest::newRow("Ctrl+Backspace deletes no word") << "edtRed" << true << int(Qt::Key_Backspace) << ctrl << "72";
        // With caretAtEnd false the caret stands before the 7, where deleting a word forward would
        // take the whole number.
        QTest::newRow("Ctrl+Delete deletes no word") << "edtRed" << false << int(Qt::Key_Delete) << ctrl << "72";
        QTest::newRow("Ctrl+K deletes nothing to the end") << "edtRed" << false << int(Qt::Key_K) << ctrl << "72";
        QTest::newRow("Ctrl+U deletes no line") << "edtRed" << true << int(Qt::Key_U) << ctrl << "72";
        QTest::newRow("Ctrl+Y redoes nothing") << "edtRed" << true << int(Qt::Key_Y) << ctrl << "72";
        // The hexadecimal field shows the same red value: 72 is 48 in base 16.
        QTest::newRow("Ctrl+Backspace in a hexadecimal field") << "edtRGBRed" << true << int(Qt::Key_Backspace)
                                                               << ctrl << "48";
        QTest::newRow("Ctrl+Delete in a hexadecimal field") << "edtRGBRed" << false << int(Qt::Key_Delete) << ctrl
                                                            << "48";
        // Keys that type no character keep their editing job.
        QTest::newRow("Delete removes the character after the caret")
            << "edtRed" << false << int(Qt::Key_Delete) << 0 << "2";
        QTest::newRow("Backspace removes the character before the caret")
            << "edtRed" << true << int(Qt::Key_Backspace) << 0 << "7";
        // Ctrl+H types the Backspace character, which deletes as Backspace
        // does, with a filter and without one.
        QTest::newRow("Ctrl+H removes the character before the caret")
            << "edtRed" << true << int(Qt::Key_H) << ctrl << "7";
        // Deleting the 8 of "48" leaves 4, which the field writes back padded as "04".
        QTest::newRow("Ctrl+H in a hexadecimal field, which then shows two digits")
            << "edtRGBRed" << true << int(Qt::Key_H) << ctrl << "04";
        QTest::newRow("Ctrl+H in the HTML field") << "edtHTMLColor" << true << int(Qt::Key_H) << ctrl << "#48000";
        // The HTML field has no filter: the shortcut works there.
        QTest::newRow("Ctrl+Backspace deletes a word in the HTML field")
            << "edtHTMLColor" << true << int(Qt::Key_Backspace) << ctrl << "#";
    }

    void editingShortcutsPassTheKeyFilters()
    {
        QFETCH(QString, field);
        QFETCH(bool, caretAtEnd);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        auto form = activeWindow();
        setColour(*form, RGB(72, 0, 0));
        const QByteArray name = field.toLatin1();
        TEdit& edit = named<TEdit>(*form, name.constData());
        tabInto(*form, name.constData());
        // Besides placing the caret, Home or End drops the selection that Tab has made. With the
        // whole text still selected, Backspace or Delete would remove all of it instead of one
        // character.
        press(caretAtEnd ? Qt::Key_End : Qt::Key_Home);

        press(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(QString::fromStdString(edit.Text()), text);
        // The edit must also not have raised a message box, for instance over a text that is no
        // number for a moment.
        QVERIFY(TintomatTestSupport::boxes().empty());
    }
};

QTEST_MAIN(TestEditInput)
#include "tst_edit_input.moc"
