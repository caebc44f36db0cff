/*
 * Drives the colour window with simulated mouse and keyboard input and checks three things: how
 * the stepper moves the track bars, which colours the colour dialog remembers, and what the copy
 * buttons put on the clipboard. The tests build their own window and usually give it a colour,
 * then act through the helpers and read back the track bars, the dialog or the clipboard. The
 * window has to be active before a helper sends keys, because keys go to the focused widget. Hooks
 * stand in for the dialog or listen to spoken notices; they are shared by the whole program, so
 * they are cleared after each test.
 */
#include "ControlWidget.h"
#include "tests/support/TintomatTestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>

namespace {

QWidget* windowOf(const TFormTintomat& form) { return widgetOfControl(form); }

// Tests that send keys or check the focus call this first: while no window of the application is
// active, QApplication::focusWidget() is null, and step() and tabInto() pass its result straight
// to QTest.
void activate(const TFormTintomat& form)
{
    windowOf(form)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(windowOf(form)));
}

// Searches all descendants of the stepper's widget and tells the two buttons apart by arrow
// direction alone. qFatal ends the program, so callers get a valid pointer and need no null check.
QToolButton* arrowOf(const TFormTintomat& form, Qt::ArrowType arrow)
{
    for (auto* button : widgetOfControl(*form.stepper)->findChildren<QToolButton*>())
        if (button->arrowType() == arrow)
            return button;
    qFatal("the stepper has no arrow of type %d", int(arrow));
}

void doubleClick(const TControl& control)
{
    // The point is in the control's own coordinates, so the control has to be more than 20 pixels
    // wide and 10 high for the double click to land on it.
    QTest::mouseDClick(widgetOfControl(control), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
}

// The two arrow values are mouse clicks on the stepper's buttons and work without focus. The four
// key values need the focus to be on the stepper beforehand.
enum class StepInput { RightArrow, LeftArrow, RightKey, LeftKey, UpKey, DownKey };

// How the text of a field came to be selected, or not, before the copy.
enum class Selection { ByTab, ByTabThenShiftLeftTwice, ByClick, ByTabThenRewrite };

// How the copy button is pressed: with the mouse, or by a screen reader's
// press action, since the button takes no focus.
enum class Press { MouseClick, PressAction };

void press(QWidget* button, Press how)
{
    if (how == Press::MouseClick) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible->actionInterface());
    // Comparing the whole list makes press the one action the button may offer; a second action
    // would fail here as well as a missing one.
    QCOMPARE(accessible->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Keys go where the focus is, as the window system sends them.
void step(const TFormTintomat& form, StepInput input)
{
    // May be null when the window is inactive. That does no harm to the arrow cases, which find
    // their button themselves, but the key cases need a focused widget.
    QWidget* focused = QApplication::focusWidget();
    switch (input) {
    case StepInput::RightArrow:
        QTest::mouseClick(arrowOf(form, Qt::RightArrow), Qt::LeftButton);
        break;
    case StepInput::LeftArrow:
        QTest::mouseClick(arrowOf(form, Qt::LeftArrow), Qt::LeftButton);
        break;
    case StepInput::RightKey:
        QTest::keyClick(focused, Qt::Key_Right);
        break;
    case StepInput::LeftKey:
        QTest::keyClick(focused, Qt::Key_Left);
        break;
    case StepInput::UpKey:
        QTest::keyClick(focused, Qt::Key_Up);
        break;
    case StepInput::DownKey:
        QTest::keyClick(focused, Qt::Key_Down);
        break;
    }
}

// Runs the real colour dialog inside the next opening: `answer` gets it once
// it is shown and closes it.
void whenTheDialogOpens(const std::function<void(QColorDialog&)>& answer)
{
    // Has to be called before the double click, which does not return until the dialog closes. The
    // timer waits for an event loop, and the next one to run is the dialog's own. The function is
    // copied into the timer, but whatever it captured by reference must live until the dialog has
    // closed. It fires once, with no second try.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no colour dialog open");
        answer(*dialog);
    });
}

QPushButton* addToCustomColoursButton(const QColorDialog& dialog)
{
    // Matches part of the caption, so a shortcut mark or other words around it do not matter, but
    // a translated dialog would not be found.
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text().contains(QStringLiteral("Custom")))
            return button;
    qFatal("the colour dialog has no button for custom colours");
}

void addCustomColour(QColorDialog& dialog, const QColor& colour)
{
    // The order matters, since the button stores whatever colour is current. The colour stays
    // current afterwards, so accepting the dialog next also chooses it.
    dialog.setCurrentColor(colour);
    addToCustomColoursButton(dialog)->click();
}

TEdit& fieldNamed(const TFormTintomat& form, const QString& name)
{
    // The cast gives null both for an unknown name and for a component that is no TEdit, so the
    // check below covers the two cases.
    auto* field = dynamic_cast<TEdit*>(form.FindComponent(name.toStdString()));
    if (!field)
        qFatal("no field named %s", qPrintable(name));
    return *field;
}

// Moves the focus with the Tab key, from edtRed on, until it is in `target`.
void tabInto(const TFormTintomat& form, const TEdit& target)
{
    // Arriving by key is the point, as the caller then checks that Tab selected the text. The
    // limit of 20 presses turns a broken tab order into a failed check instead of an endless loop.
    form.decimalRed->SetFocus();
    for (int presses = 0; presses < 20 && !target.Focused(); ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY2(target.Focused(), qPrintable(QString::fromStdString("Tab never reaches " + target.Name)));
}

// Three different channels, so that swapped ones show up. As HTML text this is #0A141E, and as a
// number 30 * 65536 + 20 * 256 + 10 = 1971210; the copy rows expect these texts.
constexpr TColor kStartColour = RGB(10, 20, 30);
// Equals none of the texts the copy rows expect from a field, so finding it after the press shows
// that nothing was copied.
const QString kUntouched = QStringLiteral("what the clipboard held before");

} // namespace

// Lets the enums travel through the test data columns. The macro specialises a Qt template and so
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(StepInput)
Q_DECLARE_METATYPE(Selection)

class StepperDialogCopyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TintomatTestSupport::startApplication(); }
    // Runs after each data row too, even when a failed check left the test early. The hooks
    // capture local variables of a test by reference, so one left in place would reach into
    // variables that are gone, and a dialog hook would also keep the real dialog from opening in a
    // later test.
    void cleanup()
    {
        TestHooks::SetColorDialogExecuteHook(nullptr);
        TestHooks::SetSpokenNoticeHook(nullptr);
    }

    void stepMovesEachChannelByOneOnItsOwn_data()
    {
        QTest::addColumn<TColor>("start");
        QTest::addColumn<StepInput>("input");
        QTest::addColumn<TColor>("expected");
        QTest::addColumn<int>("channelsChanged");

        // Each channel stops at its own limit without holding back the others: red stays at 255,
        // green goes from 128 to 129 and blue from 0 to 1, which makes two changed track bars.
        QTest::newRow("up from (255, 128, 0): red stays at 255")
            << RGB(255, 128, 0) << StepInput::RightArrow << RGB(255, 129, 1) << 2;
        QTest::newRow("down from (255, 128, 0): blue stays at 0")
            << RGB(255, 128, 0) << StepInput::LeftArrow << RGB(254, 127, 0) << 2;
        QTest::newRow("up at (255, 255, 255) starts no update")
            << RGB(255, 255, 255) << StepInput::RightArrow << RGB(255, 255, 255) << 0;
        QTest::newRow("down at (0, 0, 0) starts no update")
            << RGB(0, 0, 0) << StepInput::LeftArrow << RGB(0, 0, 0) << 0;
    }

    void stepMovesEachChannelByOneOnItsOwn()
    {
        QFETCH(TColor, start);
        QFETCH(StepInput, input);
        QFETCH(TColor, expected);
        QFETCH(int, channelsChanged);
        auto form = TintomatTestSupport::newWindow();
        setColour(*form, start);
        // Created after setColour, so that only changes caused by the step are counted.
        const ChangeCounter reports(*form);

        step(*form, input);

        QCOMPARE(rgbText(trackBarColour(*form)), rgbText(expected));
        QCOMPARE(reports.trackBars(), channelsChanged);
        // The stepper's position does not hold the colour. It is expected back at 1 after a step,
        // whichever way the step went.
        QCOMPARE(form->stepper->Position(), 1);
        QVERIFY(TintomatTestSupport::boxTexts().empty());
    }

    void stepperNeverLeavesTheMiddle_data()
    {
        QTest::addColumn<StepInput>("input");
        QTest::addColumn<TColor>("start");
        QTest::addColumn<TColor>("expected");

        QTest::newRow("right arrow clicked 300 times raises black to white")
            << StepInput::RightArrow << RGB(0, 0, 0) << RGB(255, 255, 255);
        QTest::newRow("left arrow clicked 300 times lowers white to black")
            << StepInput::LeftArrow << RGB(255, 255, 255) << RGB(0, 0, 0);
        QTest::newRow("right key steps up") << StepInput::RightKey << RGB(0, 0, 0) << RGB(255, 255, 255);
        QTest::newRow("up key steps up") << StepInput::UpKey << RGB(0, 0, 0) << RGB(255, 255, 255);
        QTest::newRow("left key steps down") << StepInput::LeftKey << RGB(255, 255, 255) << RGB(0, 0, 0);
        QTest::newRow("down key steps down") << StepInput::DownKey << RGB(255, 255, 255) << RGB(0, 0, 0);
    }

    void stepperNeverLeavesTheMiddle()
    {
        QFETCH(StepInput, input);
        QFETCH(TColor, start);
        QFETCH(TColor, expected);
        // More than the 255 steps from one end to the other, so the last 45 steps push against the
        // limit and must change nothing.
        constexpr int kSteps = 300;
        auto form = TintomatTestSupport::newWindow();
        activate(*form);
        setColour(*form, start);
        // The key inputs go to the focused widget, so without this they would miss the stepper.
        form->stepper->SetFocus();
        QVERIFY(form->stepper->Focused());

        for (int i = 0; i < kSteps; ++i)
            step(*form, input);

        QCOMPARE(rgbText(trackBarColour(*form)), rgbText(expected));
        QCOMPARE(form->stepper->Position(), 1);
    }

    void heldArrowRepeatsUntilReleased()
    {
        auto form = TintomatTestSupport::newWindow();
        QToolButton* right = arrowOf(*form, Qt::RightArrow);

        QTest::mousePress(right, Qt::LeftButton);
        // The first step comes with the press itself, before any repeat, and takes a new window
        // from black to (1, 1, 1).
        QCOMPARE(rgbText(trackBarColour(*form)), rgbText(RGB(1, 1, 1)));
        // At least three repeats must follow. The test is for 4 or more, not exactly 4, because
        // further repeats may arrive between two looks at the position.
        QTRY_VERIFY_WITH_TIMEOUT(form->redTrackBar->Position() >= 4, 5000);
        QTest::mouseRelease(right, Qt::LeftButton);
        const TColor released = trackBarColour(*form);
        // Gives a repeat that is still running time to move the colour before it is compared with
        // the one at release.
        QTest::qWait(200);

        QCOMPARE(rgbText(trackBarColour(*form)), rgbText(released));
        // Starting from black, equal steps keep the three channels equal, so a difference would
        // mean that a repeat moved only some of them.
        QCOMPARE(GetGValue(released), GetRValue(released));
        QCOMPARE(GetBValue(released), GetRValue(released));
        QCOMPARE(form->stepper->Position(), 1);
    }

    void arrowsShareTheStepperSideBySide()
    {
        auto form = TintomatTestSupport::newWindow();
        const QRect left = arrowOf(*form, Qt::LeftArrow)->geometry();
        const QRect right = arrowOf(*form, Qt::RightArrow)->geometry();

        // The arrows share a width of 27, which is odd, so the right one gets the extra pixel: 13
        // + 14.
        QCOMPARE(left, QRect(0, 0, 13, 63));
        QCOMPARE(right, QRect(13, 0, 14, 63));
    }

    // The dialog opens on the colour last confirmed in it, not on the colour of the window. It
    // shows black first, although the window has the start colour, then (1, 2, 3) after OK, and
    // (1, 2, 3) again after a cancelled opening.
    void doubleClickOpensTheDialogOnItsOwnColour()
    {
        auto form = TintomatTestSupport::newWindow();
        QList<TColor> shown;
        bool chooseOk = true;
        TColor choice = clBlack;
        // Takes the place of the dialog: returning true means OK, false means cancel. The captures
        // are references, so changing chooseOk or choice between double clicks steers the next
        // opening.
        TestHooks::SetColorDialogExecuteHook([&](TColorDialog& dialog) {
            shown << dialog.Color;
            if (chooseOk)
                dialog.Color = choice;
            return chooseOk;
        });
        setColour(*form, kStartColour);

        choice = RGB(1, 2, 3);
        doubleClick(*form->preview);
        QCOMPARE(rgbText(trackBarColour(*form)), rgbText(RGB(1, 2, 3)));

        setColour(*form, RGB(200, 100, 50));
        chooseOk = false;
        doubleClick(*form->preview);
        QCOMPARE(rgbText(trackBarColour(*form)), rgbText(RGB(200, 100, 50)));

        // This opening shows that the cancelled one before it did not replace the remembered
        // colour.
        doubleClick(*form->preview);

        QCOMPARE(shown.size(), 3);
        QCOMPARE(rgbText(shown[0]), rgbText(clBlack));
        QCOMPARE(rgbText(shown[1]), rgbText(RGB(1, 2, 3)));
        QCOMPARE(rgbText(shown[2]), rgbText(RGB(1, 2, 3)));
    }

    void okOnTheCurrentColourStartsNoUpdate()
    {
        auto form = TintomatTestSupport::newWindow();
        setColour(*form, kStartColour);
        TestHooks::SetColorDialogExecuteHook([](TColorDialog& dialog) {
            dialog.Color = kStartColour;
            return true;
        });
        // Counting starts here because setting the start colour causes changes of its own.
        const ChangeCounter reports(*form);

        doubleClick(*form->preview);

        QCOMPARE(reports.trackBarsAndDecimalFields(), 0);
        QCOMPARE(rgbText(trackBarColour(*form)), rgbText(kStartColour));
    }

    // Sets no dialog hook, so Qt's own dialog opens, three times: accepted, cancelled after a
    // change, and cancelled again just to read what it shows.
    void realDialogKeepsItsColoursUntilOk()
    {
        auto form = TintomatTestSupport::newWindow();
        activate(*form);
        setColour(*form, kStartColour);
        const QColor chosen(0x12, 0x34, 0x56);
        const QColor cancelled(0xAB, 0xCD, 0xEF);
        QColor firstShown;
        QColor secondShown;
        QColor thirdShown;
        QColor customAtFirst;
        QPoint placed;
        QSize size;
        QSize monitorFree;
        bool appModal = false;

        // Only records values while the dialog is open and leaves the comparing until it is
        // closed, since a failed check in here would return before accept() and leave the dialog
        // open.
        whenTheDialogOpens([&](QColorDialog& dialog) {
            firstShown = dialog.currentColor();
            customAtFirst = QColorDialog::customColor(0);
            placed = dialog.pos();
            size = dialog.size();
            monitorFree = dialog.screen()->availableGeometry().size();
            appModal = dialog.windowModality() == Qt::ApplicationModal;
            addCustomColour(dialog, chosen);
            dialog.accept();
        });
        doubleClick(*form->preview);

        QCOMPARE(rgbText(firstShown), rgbText(clBlack));
        QCOMPARE(rgbText(customAtFirst), rgbText(clWhite));
        QVERIFY(appModal);
        // Centred across, with a third of the spare height above it. A dialog of 600 by 440 on a
        // free area of 1920 by 1040 would be placed at (660, 200).
        QCOMPARE(placed, QPoint((monitorFree.width() - size.width()) / 2, (monitorFree.height() - size.height()) / 3));
        QCOMPARE(rgbText(trackBarColour(*form)), rgbText(chosen));
        QCOMPARE(rgbText(form->colourDialog->Color), rgbText(chosen));
        QCOMPARE(rgbText(form->colourDialog->CustomColors[0]), rgbText(chosen));
        // A copy taken after OK, against which both cancelled openings are compared.
        const TColorDialog::CustomColorArray customAfterOk = form->colourDialog->CustomColors;

        setColour(*form, kStartColour);
        whenTheDialogOpens([&](QColorDialog& dialog) {
            secondShown = dialog.currentColor();
            // QColorDialog keeps its custom colours for the whole application, so this one is
            // stored there at once and rejecting the dialog does not remove it. The form's dialog
            // must keep its own list unchanged and put it back at the next opening.
            addCustomColour(dialog, cancelled);
            dialog.reject();
        });
        doubleClick(*form->preview);

        QCOMPARE(rgbText(secondShown), rgbText(chosen));
        QCOMPARE(rgbText(trackBarColour(*form)), rgbText(kStartColour));
        QCOMPARE(rgbText(form->colourDialog->Color), rgbText(chosen));
        QVERIFY(form->colourDialog->CustomColors == customAfterOk);

        TColorDialog::CustomColorArray customAtThird{};
        whenTheDialogOpens([&](QColorDialog& dialog) {
            thirdShown = dialog.currentColor();
            for (int i = 0; i < TColorDialog::kCustomColorCount; ++i) {
                // Reads Qt's shared list rather than the form's copy, to show that the cancelled
                // colour is gone from the dialog itself.
                const QColor custom = QColorDialog::customColor(i);
                customAtThird[static_cast<std::size_t>(i)] = RGB(custom.red(), custom.green(), custom.blue());
            }
            dialog.reject();
        });
        doubleClick(*form->preview);

        QCOMPARE(rgbText(thirdShown), rgbText(chosen));
        QVERIFY(customAtThird == customAfterOk);
    }

    // The expected texts all follow from the start colour, and the notice names the field and
    // tells a whole copy from a partial one and from none.
    void copyButtonsCopyTheSelection_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<Press>("how");
        QTest::addColumn<QString>("expected");
        // What a screen reader hears of the press.
        QTest::addColumn<QString>("heard");

        QTest::newRow("Tab into the HTML field: its whole text")
            << "edtHTMLColor" << Selection::ByTab << Press::MouseClick << "#0A141E" << "HTML-Color kopiert";
        QTest::newRow("Tab into the TColor field: its whole text")
            << "edtTColor" << Selection::ByTab << Press::MouseClick << "1971210" << "TColor kopiert";
        QTest::newRow("part selected with Shift+Left: that part")
            << "edtHTMLColor" << Selection::ByTabThenShiftLeftTwice << Press::MouseClick << "1E"
            << "Auswahl aus HTML-Color kopiert";
        QTest::newRow("click into the field selects nothing: clipboard untouched")
            << "edtHTMLColor" << Selection::ByClick << Press::MouseClick << kUntouched
            << QString::fromUtf8("Nichts kopiert, im Feld HTML-Color ist nichts ausgewählt");
        QTest::newRow("rewrite after Tab clears the selection: clipboard untouched")
            << "edtTColor" << Selection::ByTabThenRewrite << Press::MouseClick << kUntouched
            << QString::fromUtf8("Nichts kopiert, im Feld TColor ist nichts ausgewählt");
        QTest::newRow("a screen reader's press action copies as a click does")
            << "edtTColor" << Selection::ByTab << Press::PressAction << "1971210" << "TColor kopiert";
    }

    void copyButtonsCopyTheSelection()
    {
        QFETCH(QString, fieldName);
        QFETCH(Selection, selection);
        QFETCH(Press, how);
        QFETCH(QString, expected);
        QFETCH(QString, heard);
        auto form = TintomatTestSupport::newWindow();
        activate(*form);
        setColour(*form, kStartColour);
        TEdit& field = fieldNamed(*form, fieldName);
        // Compares addresses, not names; a field other than the HTML one gets the TColor button.
        QWidget* button = widgetOfControl(&field == form->htmlField ? *form->copyHtmlButton
                                                                    : *form->copyTColorButton);
        // The clipboard outlives a row, so it is reset here; otherwise text copied by an earlier
        // row could pass for the result of this one.
        QGuiApplication::clipboard()->setText(kUntouched);

        switch (selection) {
        case Selection::ByTab:
            tabInto(*form, field);
            QCOMPARE(QString::fromStdString(field.SelText()), QString::fromStdString(field.Text()));
            break;
        case Selection::ByTabThenShiftLeftTwice:
            tabInto(*form, field);
            // End drops the selection made by Tab and puts the cursor behind the last character,
            // so that two steps left with Shift select the "1E" of "#0A141E".
            QTest::keyClick(widgetOfControl(field), Qt::Key_End);
            QTest::keyClick(widgetOfControl(field), Qt::Key_Left, Qt::ShiftModifier);
            QTest::keyClick(widgetOfControl(field), Qt::Key_Left, Qt::ShiftModifier);
            break;
        case Selection::ByClick:
            QTest::mouseClick(widgetOfControl(field), Qt::LeftButton);
            break;
        case Selection::ByTabThenRewrite:
            tabInto(*form, field);
            // One more in red turns the field's text from 1971210 into 1971211, so it really is
            // rewritten while the focus stays in it.
            setColour(*form, RGB(11, 20, 30));
            break;
        }
        QVERIFY(field.Focused());
        // Recorded before the press, because pressing the button must leave both the focus and the
        // selection as they were.
        const int selStart = field.SelStart();
        const int selLength = field.SelLength();
        QStringList spoken;
        // Set only now, so that notices from the preparation above are not recorded.
        TestHooks::SetSpokenNoticeHook([&](const String& text) { spoken << QString::fromStdString(text); });

        press(button, how);

        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // Retries, as the notice may come later than the copy, and looks at the last one. The test
        // for an empty list is needed because last() must not be called on one.
        QTRY_COMPARE(spoken.isEmpty() ? QString() : spoken.last(), heard);
        // Cleared here and not only in cleanup(), because spoken is destroyed before form, and a
        // notice during the window's destruction would write to a list that is gone.
        TestHooks::SetSpokenNoticeHook(nullptr);
        QVERIFY2(field.Focused(), "the copy button took the focus");
        QCOMPARE(field.SelStart(), selStart);
        QCOMPARE(field.SelLength(), selLength);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included here, after
// the class it refers to.
QTEST_MAIN(StepperDialogCopyTest)
#include "tst_stepper_dialog_copy.moc"
