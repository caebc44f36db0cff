/*
 * Drives the Tintomat window through its controls and compares what they all show afterwards with
 * what the three colour positions imply. A test builds a window with windowShowing(), acts on it
 * by direct writes inside Application->Dispatch or by key and paste events, reads the controls
 * into a Shown map and compares that, flattened to one line by describe(), with the map
 * canonical() computes. Tests that must tell a repaint from no repaint first paint the gradient
 * bars in a sentinel colour and sample their pixels later. Message boxes collect in a list shared
 * by all tests, which windowShowing() empties once its own writes are done. The edit tests for the
 * red fields share their columns and their final checks through addEditColumns() and
 * expectEdited().
 */
#include "ControlWidget.h"
#include "tests/support/TintomatTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <initializer_list>

// The colour lives in the three track bars; every field, the preview panel
// and the gradient bars follow them. These tests drive the window the way a
// user or a picker does and then compare what every control shows.

namespace {

// Green and blue hold still at these values while the edit tests move red, so a change that leaks
// into another channel shows up against canonical(). In the hexadecimal fields they read 64 and
// 32.
constexpr int kGreen = 100;
constexpr int kBlue = 50;
// No sample of a repainted bar can equal this colour while green is 100 and blue is 50: the red
// and blue bars keep green at 100, not 2, and the green bar keeps blue at 50, not 3.
constexpr TColor kSentinel = RGB(1, 2, 3);

using Field = TEdit* TFormTintomat::*;

// Pairs a control's name with a pointer to member, so one constant table serves any window and a
// test row can pick a field by a plain string.
struct NamedField {
    const char* name;
    Field field;
};

// Names that start with "edtRGB" mark the hexadecimal fields; channelFieldsDropKeys() tells the
// two kinds apart by that prefix, so a new entry has to follow it.
constexpr NamedField kChannelFields[] = {
    {"edtRed", &TFormTintomat::decimalRed},       {"edtGreen", &TFormTintomat::decimalGreen},
    {"edtBlue", &TFormTintomat::decimalBlue},     {"edtRGBRed", &TFormTintomat::hexRed},
    {"edtRGBGreen", &TFormTintomat::hexGreen}, {"edtRGBBlue", &TFormTintomat::hexBlue},
};

// Kept apart from the channel fields because channelFieldsDropKeys() walks that table and expects
// the keys to be dropped, while these two accept them.
constexpr NamedField kFreeFields[] = {
    {"edtHTMLColor", &TFormTintomat::htmlField},
    {"edtTColor", &TFormTintomat::tcolorField},
};

// The reference points into the form and is valid only as long as the form lives.
TEdit& fieldNamed(TFormTintomat& form, const QString& name)
{
    for (const NamedField& named : kChannelFields)
        if (name == QLatin1String(named.name))
            return *(form.*(named.field));
    for (const NamedField& named : kFreeFields)
        if (name == QLatin1String(named.name))
            return *(form.*(named.field));
    // A misspelt name in a test row ends the whole program here; qFatal does not return, so the
    // function needs no value after it.
    qFatal("no field named %s", qPrintable(name));
}

// The cast gives null for a widget that is not a QLineEdit, and the callers use the result at
// once, so the TEdit has to be backed by one.
QLineEdit* lineEditOf(const TEdit& field) { return qobject_cast<QLineEdit*>(widgetOfControl(field)); }

QString textOf(const TEdit& field) { return QString::fromStdString(field.Text()); }

// Pads to at least two digits and then raises the case: 15 becomes "f", "0f", "0F". Only 0 to 255
// gives exactly two digits.
QString hexPair(int channel) { return QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper(); }

QString previewText(TColor colour)
{
    // Tested before the colour is split into channels, so a preview that has not been given a
    // colour yet reads as a name and not as numbers.
    if (colour == clBtnFace)
        return QStringLiteral("clBtnFace");
    // The part after the plus sign is the top byte, which the three channel values leave out; a
    // colour that differs only there still fails the comparison. RGB(15, 0, 0) reads
    // "RGB(15,0,0)+0".
    return QStringLiteral("RGB(%1,%2,%3)+%4")
        .arg(GetRValue(colour))
        .arg(GetGValue(colour))
        .arg(GetBValue(colour))
        .arg(static_cast<quint32>(colour) >> 24);
}

// What every control of the colour shows, by control name.
using Shown = QMap<QString, QString>;

// describe() prints only the names in this list, so a control added to shownBy() and canonical()
// but not here would take no part in any comparison.
const QStringList kShownControls = {"scrRed",    "scrGreen",    "scrBlue",    "edtRed",       "edtGreen",
                                    "edtBlue",   "edtRGBRed",   "edtRGBGreen", "edtRGBBlue",  "edtHTMLColor",
                                    "edtTColor", "pnlPreview"};

// One line in a fixed order, so that a failed comparison names the control.
QString describe(const Shown& shown)
{
    // A control the map does not hold prints as "?", so a forgotten entry differs from a real text
    // instead of vanishing from the line.
    QStringList parts;
    for (const QString& name : kShownControls)
        parts << name + '=' + shown.value(name, QStringLiteral("?"));
    return parts.join(' ');
}

Shown shownBy(TFormTintomat& form)
{
    // The map holds copies of the texts, so a state taken before an action stays as it was and can
    // be compared with the state after it.
    Shown shown{{"scrRed", QString::number(form.redTrackBar->Position())},
                {"scrGreen", QString::number(form.greenTrackBar->Position())},
                {"scrBlue", QString::number(form.blueTrackBar->Position())},
                {"pnlPreview", previewText(form.preview->Color())}};
    for (const auto& named : kChannelFields)
        shown[named.name] = textOf(*(form.*(named.field)));
    for (const auto& named : kFreeFields)
        shown[named.name] = textOf(*(form.*(named.field)));
    return shown;
}

// Every display as it follows from the three positions.
Shown canonical(int red, int green, int blue)
{
    // For (200, 100, 50) the HTML text is "#C86432", with red first, while the number is 200 +
    // 25600 + 3276800 = 3302600, with red in the lowest byte.
    return {{"scrRed", QString::number(red)},
            {"scrGreen", QString::number(green)},
            {"scrBlue", QString::number(blue)},
            {"edtRed", QString::number(red)},
            {"edtGreen", QString::number(green)},
            {"edtBlue", QString::number(blue)},
            {"edtRGBRed", hexPair(red)},
            {"edtRGBGreen", hexPair(green)},
            {"edtRGBBlue", hexPair(blue)},
            {"edtHTMLColor", '#' + hexPair(red) + hexPair(green) + hexPair(blue)},
            {"edtTColor", QString::number(red + 256 * green + 65536 * blue)},
            {"pnlPreview", previewText(RGB(red, green, blue))}};
}

Shown with(Shown shown, const QString& control, const QString& text)
{
    // The map came in by value, so the caller's own stays unchanged. The result is used as the
    // expected state when one control alone departs from the rest.
    shown[control] = text;
    return shown;
}

QString notAnInteger(const QString& quoted)
{
    // The text has to match the box character for character. For the hexadecimal fields the caller
    // passes the quoted part with its "0x" in front, as in "0x.".
    return QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(quoted);
}

QStringList boxTexts()
{
    // The order counts: typing "1.5" and then Backspace is expected to list the texts for "1.",
    // "1.5" and "1." in that sequence, repeats included.
    QStringList texts;
    for (const String& text : TintomatTestSupport::boxTexts())
        texts << QString::fromStdString(text);
    return texts;
}

// A shown, active window with the colour written as a picker writes it, and
// every field canonical, the hexadecimal ones too (the layout starts them at
// a single "0").
std::unique_ptr<TFormTintomat> windowShowing(int red, int green, int blue)
{
    auto form = TintomatTestSupport::newWindow();
    QWidget* window = widgetOfControl(*form);
    window->activateWindow();
    // The focus and key tests need an active window. A failure here only warns, so a later focus
    // mismatch may have its cause in this line of the log.
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not become active");
    Application->Dispatch([&] {
        form->decimalRed->SetText(std::to_string(red));
        form->decimalGreen->SetText(std::to_string(green));
        form->decimalBlue->SetText(std::to_string(blue));
        // Written explicitly because a channel that stays at 0 refreshes nothing: the layout's "0"
        // would remain where canonical() expects "00".
        form->hexRed->SetText(hexPair(red).toStdString());
        form->hexGreen->SetText(hexPair(green).toStdString());
        form->hexBlue->SetText(hexPair(blue).toStdString());
    });
    // Has to come after the writes above, so that a test counts only the boxes its own actions
    // raise and none left by an earlier test.
    TintomatTestSupport::boxes().clear();
    return form;
}

// Gives the field the focus with its whole text selected, as Tab does.
QLineEdit* focusField(const TEdit& field)
{
    QLineEdit* edit = lineEditOf(field);
    // A widget that already has the focus gets no new focus event, so the selection is made by its
    // own call below and does not hang on the focus change.
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    return edit;
}

// Pastes over the whole text as the field's context menu does: past the key
// filter, bounded by MaxLength.
void pasteOver(const TEdit& field, const QString& text)
{
    // With the old text selected, the paste replaces it and has the full MaxLength to fill: "2000"
    // in a decimal field arrives as "200", whatever stood there before.
    QLineEdit* edit = focusField(field);
    QGuiApplication::clipboard()->setText(text);
    edit->paste();
}

// One step of a user's typing: a key with its modifiers, or a text.
struct KeyStep {
    // Both constructors are implicit on purpose of the tables' notation: a brace list such as
    // {Qt::Key_End, "6"} can mix keys and texts.
    KeyStep(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) : key(key), modifiers(modifiers) {}
    // Read as UTF-8, so "ü" becomes one character and therefore one key press. The text must not
    // be empty, since strike() takes an empty text to mean a key step.
    KeyStep(const char* typed) : text(QString::fromUtf8(typed)) {}
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

using KeyStrokes = QList<KeyStep>;

// A bare brace list cannot stand as an operand of <<, so the rows of the data functions wrap
// theirs in this call.
KeyStrokes keys(std::initializer_list<KeyStep> steps) { return KeyStrokes(steps); }

// Types a text key by key; characters beyond ASCII arrive as the key of
// their letter with the character as its text, as a keyboard sends them.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        // The char overload of keyClick covers ASCII only. Beyond it the key code is the
        // upper-case letter's: "ü" is sent as the key 0xDC with "ü" as its text.
        if (character.unicode() < 0x80)
            QTest::keyClick(widget, static_cast<char>(character.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(character.toUpper().unicode()),
                                QString(character), Qt::NoModifier);
    }
}

void strike(QWidget* widget, const KeyStrokes& strokes)
{
    // A text is struck one character at a time, so the field's handler sees each stage: "256"
    // passes through 2 and 25 before it reaches 256.
    for (const KeyStep& step : strokes) {
        if (step.text.isEmpty())
            QTest::keyClick(widget, step.key, step.modifiers);
        else
            typeText(widget, step.text);
    }
}

// Red, green, blue in this order: barSamplesFor() numbers its channels 0 to 2 the same way, and
// the samples are compared by position.
TPaintBox* const TFormTintomat::*const kBars[] = {&TFormTintomat::redGradient, &TFormTintomat::greenGradient,
                                                   &TFormTintomat::blueGradient};

void fillBars(TFormTintomat& form, TColor colour)
{
    // What is painted here stays on the canvas until a handler redraws the bars, which is how a
    // test sees whether a refresh ran.
    Application->Dispatch([&] {
        for (auto bar : kBars) {
            TPaintBox& box = *(form.*bar);
            box.Canvas().Brush.Color = colour;
            box.Canvas().FillRect(Rect(0, 0, box.Width(), box.Height()));
        }
    });
}

// The bars at their first, middle and last column, top and bottom row.
QString barSamples(TFormTintomat& form)
{
    // Nine samples, bar by bar and left to right within a bar; barSamplesFor() and barSamplesAll()
    // have to produce the same count in the same order.
    QStringList samples;
    for (auto bar : kBars)
        for (const auto& [x, y] : {std::pair{0, 0}, {64, 2}, {127, 4}})
            samples << previewText((form.*bar)->Canvas().Pixel(x, y));
    return samples.join(' ');
}

// Column i of a bar ramps its own channel to 2 i, the others as they stand.
QString barSamplesFor(int red, int green, int blue)
{
    QStringList samples;
    for (int channel = 0; channel < 3; ++channel)
        for (const int column : {0, 64, 127}) {
            // The last column, 127, gives 254, so a bar never reaches 255. For (15, 0, 0) the
            // green bar is expected to read (15,0,0), (15,128,0) and (15,254,0).
            const int ramp = 2 * column;
            samples << previewText(RGB(channel == 0 ? ramp : red, channel == 1 ? ramp : green,
                                       channel == 2 ? ramp : blue));
        }
    return samples.join(' ');
}

QString barSamplesAll(TColor colour)
{
    QStringList samples;
    // Nine is three bars times the three points that barSamples() reads; a change there has to be
    // made here too.
    for (int i = 0; i < 9; ++i)
        samples << previewText(colour);
    return samples.join(' ');
}

} // namespace

// Lets KeyStrokes serve as a test data column. The macro has to stand outside any namespace and
// ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(KeyStrokes)

class TestColourModel : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the test functions, which build windows and use
    // Application from their first line on.
    void initTestCase();

    void typingFIntoTheSelectedRedHexField();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row; renaming one without the other breaks the pair.
    void pickerWritesAColour_data();
    void pickerWritesAColour();
    void colourTexts_data();
    void colourTexts();
    void pickerWritingTheHeldTextsDoesNothing();
    void positionWritesClamp_data();
    void positionWritesClamp();

    void eachFieldDrivesItsOwnChannel_data();
    void eachFieldDrivesItsOwnChannel();
    void decimalFieldTyping_data();
    void decimalFieldTyping();
    void decimalFieldPaste_data();
    void decimalFieldPaste();
    void hexFieldTyping_data();
    void hexFieldTyping();
    void hexFieldPaste_data();
    void hexFieldPaste();

    void channelFieldsDropKeys_data();
    void channelFieldsDropKeys();
    void freeFieldsTakeAnything_data();
    void freeFieldsTakeAnything();

private:
    // These are helpers and not slots, so Qt Test does not run them as tests.
    static std::unique_ptr<TFormTintomat> editedWindow(int startRed);
    void addEditColumns();
    void expectEdited(TFormTintomat& form, const QString& fieldName);
};

std::unique_ptr<TFormTintomat> TestColourModel::editedWindow(int startRed)
{
    auto form = windowShowing(startRed, kGreen, kBlue);
    // Painted after the window is built, because the writes in windowShowing() redraw the bars and
    // would wipe the sentinel out.
    fillBars(*form, kSentinel);
    return form;
}

void TestColourModel::initTestCase() { TintomatTestSupport::startApplication(); }

// The whole "00" of edtRGBRed selected, the user types "f".
void TestColourModel::typingFIntoTheSelectedRedHexField()
{
    auto form = windowShowing(0, 0, 0);
    // Writing 0 to channels already at 0 moves nothing, so no refresh has run and the preview
    // still has its initial colour.
    QCOMPARE(describe(shownBy(*form)), describe(with(canonical(0, 0, 0), "pnlPreview", "clBtnFace")));
    QLineEdit* edit = focusField(*form->hexRed);

    // The key replaces the selected "00" with "f", which reads as 15; the red position moves, and
    // the refresh it causes rewrites the field as "0F".
    QTest::keyClick(edit, 'f');

    // Spelled out as literals, so this case also holds when canonical() and its helpers are
    // changed.
    const Shown expected{{"scrRed", "15"},       {"scrGreen", "0"},        {"scrBlue", "0"},
                         {"edtRed", "15"},       {"edtGreen", "0"},        {"edtBlue", "0"},
                         {"edtRGBRed", "0F"},    {"edtRGBGreen", "00"},    {"edtRGBBlue", "00"},
                         {"edtHTMLColor", "#0F0000"}, {"edtTColor", "15"}, {"pnlPreview", "RGB(15,0,0)+0"}};
    QCOMPARE(describe(shownBy(*form)), describe(expected));
    QCOMPARE(barSamples(*form), barSamplesFor(15, 0, 0));
    QCOMPARE(boxTexts(), QStringList());
}

// A picker writes edtRed, edtGreen and edtBlue in turn; each write runs the
// whole update before the next.
void TestColourModel::pickerWritesAColour_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("tcolor");

    // Each row starts again from a black window and replays all writes so far. After two of them
    // the number is 200 + 256 * 100 = 25800.
    QTest::newRow("edtRed gets 200") << QStringList{"200"} << 200 << 0 << 0 << "#C80000" << "200";
    QTest::newRow("then edtGreen gets 100") << QStringList{"200", "100"} << 200 << 100 << 0 << "#C86400" << "25800";
    QTest::newRow("then edtBlue gets 50")
        << QStringList{"200", "100", "50"} << 200 << 100 << 50 << "#C86432" << "3302600";
}

void TestColourModel::pickerWritesAColour()
{
    QFETCH(QStringList, writes);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QString, html);
    QFETCH(QString, tcolor);
    auto form = windowShowing(0, 0, 0);

    Application->Dispatch([&] {
        TEdit* fields[] = {form->decimalRed, form->decimalGreen, form->decimalBlue};
        // The writes go to red, green and blue by position, so a row may hold three at most.
        for (int i = 0; i < writes.size(); ++i)
            fields[i]->SetText(writes[i].toStdString());
    });

    QCOMPARE(describe(shownBy(*form)), describe(canonical(red, green, blue)));
    // canonical() covers these two texts already; the literals from the row check its formulas as
    // well.
    QCOMPARE(textOf(*form->htmlField), html);
    QCOMPARE(textOf(*form->tcolorField), tcolor);
    QCOMPARE(barSamples(*form), barSamplesFor(red, green, blue));
}

void TestColourModel::colourTexts_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("tcolor");

    QTest::newRow("white") << 255 << 255 << 255 << "#FFFFFF" << "16777215";
    // The two texts order the channels in opposite ways: blue alone ends the HTML text but counts
    // 255 * 65536 = 16711680 in the number.
    QTest::newRow("blue is the high byte") << 0 << 0 << 255 << "#0000FF" << "16711680";
    QTest::newRow("red is the low byte") << 255 << 0 << 0 << "#FF0000" << "255";
}

void TestColourModel::colourTexts()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QString, html);
    QFETCH(QString, tcolor);

    auto form = windowShowing(red, green, blue);

    QCOMPARE(textOf(*form->htmlField), html);
    QCOMPARE(textOf(*form->tcolorField), tcolor);
    QCOMPARE(previewText(form->preview->Color()), previewText(RGB(red, green, blue)));
}

// Equal writes report nothing, so nothing at all runs: the bars keep what
// was drawn on them, and a hex field keeps its lower-case text.
void TestColourModel::pickerWritingTheHeldTextsDoesNothing()
{
    auto form = windowShowing(200, 100, 50);
    // "c8" is the held 200, so the channel does not move and the text stays in lower case. A
    // refresh later on would turn it into "C8" and give itself away.
    Application->Dispatch([&] { form->hexRed->SetText("c8"); });
    QCOMPARE(textOf(*form->hexRed), "c8");
    fillBars(*form, kSentinel);
    // Compared with this state and not with canonical(), which would expect "C8" in the red
    // hexadecimal field.
    const Shown before = shownBy(*form);

    Application->Dispatch([&] {
        form->decimalRed->SetText("200");
        form->decimalGreen->SetText("100");
        form->decimalBlue->SetText("50");
    });

    QCOMPARE(describe(shownBy(*form)), describe(before));
    QCOMPARE(barSamples(*form), barSamplesAll(kSentinel));
}

void TestColourModel::positionWritesClamp_data()
{
    QTest::addColumn<int>("startRed");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("red");
    QTest::addColumn<bool>("reports");

    QTest::newRow("256 gives 255") << 0 << 256 << 255 << true;
    QTest::newRow("1000 gives 255") << 7 << 1000 << 255 << true;
    QTest::newRow("-1 gives 0") << 9 << -1 << 0 << true;
    // The written value is limited to 0 to 255 before it is compared with the held one: 256
    // becomes 255, equals the position, and nothing is reported.
    QTest::newRow("256 at 255 runs nothing") << 255 << 256 << 255 << false;
    QTest::newRow("-1 at 0 runs nothing") << 0 << -1 << 0 << false;
    QTest::newRow("the held position runs nothing") << 77 << 77 << 77 << false;
}

void TestColourModel::positionWritesClamp()
{
    QFETCH(int, startRed);
    QFETCH(int, written);
    QFETCH(int, red);
    QFETCH(bool, reports);
    auto form = windowShowing(startRed, kGreen, kBlue);
    fillBars(*form, kSentinel);
    const Shown before = shownBy(*form);

    Application->Dispatch([&] { form->redTrackBar->SetPosition(written); });

    QCOMPARE(form->redTrackBar->Position(), red);
    // A reported move has to bring every display and the bars up to date; without one, the
    // sentinel has to be intact on the bars too.
    if (reports) {
        QCOMPARE(describe(shownBy(*form)), describe(canonical(red, kGreen, kBlue)));
        QCOMPARE(barSamples(*form), barSamplesFor(red, kGreen, kBlue));
    } else {
        QCOMPARE(describe(shownBy(*form)), describe(before));
        QCOMPARE(barSamples(*form), barSamplesAll(kSentinel));
    }
}

void TestColourModel::eachFieldDrivesItsOwnChannel_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");

    // The start colour (1, 2, 3) differs in every channel, so a field wired to the wrong one, or
    // one that disturbs its neighbours, gives a different line.
    QTest::newRow("edtRed sets red") << "edtRed" << "42" << 42 << 2 << 3;
    QTest::newRow("edtGreen sets green") << "edtGreen" << "42" << 1 << 42 << 3;
    QTest::newRow("edtBlue sets blue") << "edtBlue" << "42" << 1 << 2 << 42;
    QTest::newRow("edtRGBRed sets red from lower case") << "edtRGBRed" << "a" << 10 << 2 << 3;
    QTest::newRow("edtRGBGreen sets green from upper case") << "edtRGBGreen" << "B" << 1 << 11 << 3;
    QTest::newRow("edtRGBBlue sets blue from a digit") << "edtRGBBlue" << "9" << 1 << 2 << 9;
}

void TestColourModel::eachFieldDrivesItsOwnChannel()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    auto form = windowShowing(1, 2, 3);

    typeText(focusField(fieldNamed(*form, field)), typed);

    QCOMPARE(describe(shownBy(*form)), describe(canonical(red, green, blue)));
    QCOMPARE(boxTexts(), QStringList());
}

// Edits of the red fields start from (startRed, 100, 50) with every field
// canonical and the bars overdrawn; afterwards every display follows the red
// position, except the edited field, which holds fieldText, and the bars are
// repainted only when a handler refreshed the displays.
void TestColourModel::addEditColumns()
{
    // The rows stream their values in this order, and each data function adds its own input column
    // after these five.
    QTest::addColumn<int>("startRed");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<int>("red");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("repaints");
}

void TestColourModel::expectEdited(TFormTintomat& form, const QString& fieldName)
{
    // QFETCH reads the current row by column name, so this works only under a test whose data
    // function called addEditColumns(). A failed QCOMPARE leaves just this helper, which is why
    // the callers make it their last step.
    QFETCH(QString, fieldText);
    QFETCH(int, red);
    QFETCH(QStringList, boxes);
    QFETCH(bool, repaints);

    QCOMPARE(barSamples(form), repaints ? barSamplesFor(red, kGreen, kBlue) : barSamplesAll(kSentinel));
    // The edited field may disagree with the position: after "1." it keeps that text while red and
    // the other displays stand at 1.
    QCOMPARE(describe(shownBy(form)), describe(with(canonical(red, kGreen, kBlue), fieldName, fieldText)));
    QCOMPARE(boxTexts(), boxes);
    for (const MessageBoxRequest& box : TintomatTestSupport::boxes()) {
        QCOMPARE(QString::fromStdString(box.caption), "Tintomat");
        QCOMPARE(box.icon, TMessageBoxIcon::Stop);
    }
    // The field has to keep the focus through the refresh and through any message box, so that the
    // user can go on typing.
    QCOMPARE(QApplication::focusWidget(), lineEditOf(fieldNamed(form, fieldName)));
}

// Each row starts with the field focused and its whole text selected.
void TestColourModel::decimalFieldTyping_data()
{
    addEditColumns();
    QTest::addColumn<KeyStrokes>("typing");
    const QStringList none;

    QTest::newRow("typing 256 gives 255") << 0 << "255" << 255 << none << true << keys({"256"});
    // End drops the selection, so the digit is appended: "25" and "6" make 256, which is limited
    // to 255 and written back.
    QTest::newRow("a third digit making 256 gives 255") << 25 << "255" << 255 << none << true << keys({Qt::Key_End, "6"});
    QTest::newRow("a third digit making 999 gives 255") << 99 << "255" << 255 << none << true << keys({Qt::Key_End, "9"});
    // An empty decimal field counts as 0 and is filled with "0" at once.
    QTest::newRow("Backspace on the only character gives 0")
        << 7 << "0" << 0 << none << true << keys({Qt::Key_End, Qt::Key_Backspace});
    QTest::newRow("deleting the whole selected text gives 0") << 200 << "0" << 0 << none << true << keys({Qt::Key_Delete});
    // The text "05" still reads as 5, so red does not move, yet the field is rewritten and the
    // bars are repainted: a decimal field refreshes after every edit that converts.
    QTest::newRow("a zero before a digit is dropped though the value stays")
        << 5 << "5" << 5 << none << true << keys({Qt::Key_Home, "0"});
    QTest::newRow("a second zero is dropped though the value stays")
        << 0 << "0" << 0 << none << true << keys({Qt::Key_End, "0"});
    QTest::newRow("a digit after a zero drops the zero") << 0 << "5" << 5 << none << true << keys({Qt::Key_End, "5"});
    // Shift and Left select the 5, and typing 5 over it leaves text and value as they were; the
    // repaint is expected all the same, unlike in the hexadecimal fields.
    QTest::newRow("retyping a digit of the value still refreshes everything")
        << 15 << "15" << 15 << none << true << keys({Qt::Key_End, KeyStep(Qt::Key_Left, Qt::ShiftModifier), "5"});
    QTest::newRow("Delete removes the character after the caret")
        << 123 << "23" << 23 << none << true << keys({Qt::Key_Home, Qt::Key_Delete});
    QTest::newRow("the arrow keys move the caret")
        << 12 << "152" << 152 << none << true << keys({Qt::Key_End, Qt::Key_Left, "5"});
    QTest::newRow("a dot after the text quotes the text")
        << 0 << "0." << 0 << QStringList{notAnInteger("0.")} << false << keys({Qt::Key_End, "."});
    QTest::newRow("a dot over the selection quotes the dot")
        << 9 << "." << 9 << QStringList{notAnInteger(".")} << false << keys({"."});
    // The "1" converts on its own and moves red from 9 to 1, hence the repaint; only the dot after
    // it fails, and the field keeps "1.".
    QTest::newRow("1 then a dot quotes 1.") << 9 << "1." << 1 << QStringList{notAnInteger("1.")} << true << keys({"1."});
    // Three edits fail to convert, so three boxes come up: for "1.", for "1.5", and for "1." again
    // after Backspace. Red stays at 1 throughout.
    QTest::newRow("every further edit that does not convert shows the box again")
        << 9 << "1." << 1 << QStringList{notAnInteger("1."), notAnInteger("1.5"), notAnInteger("1.")} << true
        << keys({"1.5", Qt::Key_Backspace});
    // The last Backspace leaves "1", which converts, so no fourth box is added.
    QTest::newRow("deleting the dot ends the errors")
        << 9 << "1" << 1 << QStringList{notAnInteger("1."), notAnInteger("1.5"), notAnInteger("1.")} << true
        << keys({"1.5", Qt::Key_Backspace, Qt::Key_Backspace});
}

void TestColourModel::decimalFieldTyping()
{
    QFETCH(int, startRed);
    QFETCH(KeyStrokes, typing);
    auto form = editedWindow(startRed);

    strike(focusField(*form->decimalRed), typing);

    expectEdited(*form, "edtRed");
}

void TestColourModel::decimalFieldPaste_data()
{
    addEditColumns();
    QTest::addColumn<QString>("pasted");
    const QStringList none;

    QTest::newRow("05 becomes 5") << 9 << "5" << 5 << none << true << "05";
    QTest::newRow("007 becomes 7 though the value stays") << 7 << "7" << 7 << none << true << "007";
    QTest::newRow("00 becomes 0 though the value stays") << 0 << "0" << 0 << none << true << "00";
    QTest::newRow("256 becomes 255") << 0 << "255" << 255 << none << true << "256";
    QTest::newRow("999 becomes 255") << 0 << "255" << 255 << none << true << "999";
    QTest::newRow("a leading space is taken") << 9 << "7" << 7 << none << true << " 7";
    // A paste can bring in a minus sign that typing cannot; the number converts and is then
    // limited to 0.
    QTest::newRow("a negative value gives 0") << 9 << "0" << 0 << none << true << "-5";
    QTest::newRow("a negative value at 0 still makes the field canonical") << 0 << "0" << 0 << none << true << "-5";
    // The conversion accepts "$", "x" and "0x" as hexadecimal prefixes, so these texts count as
    // numbers in a decimal field.
    QTest::newRow("$FF gives 255") << 0 << "255" << 255 << none << true << "$FF";
    QTest::newRow("x1F gives 31") << 0 << "31" << 31 << none << true << "x1F";
    QTest::newRow("0x1 gives 1") << 0 << "1" << 1 << none << true << "0x1";
    QTest::newRow("MaxLength cuts 2000 to 200") << 0 << "200" << 200 << none << true << "2000";
    // The cut comes before the conversion: "0x10" would be 16, but three characters leave "0x1",
    // which is 1.
    QTest::newRow("MaxLength cuts 0x10 to 0x1") << 9 << "1" << 1 << none << true << "0x10";
    // Spaces are accepted in front of a number but not behind it. After the error the field keeps
    // the pasted text and red stays at 9.
    QTest::newRow("a trailing space is an error") << 9 << "1 " << 9 << QStringList{notAnInteger("1 ")} << false << "1 ";
    QTest::newRow("letters are an error") << 9 << "abc" << 9 << QStringList{notAnInteger("abc")} << false << "abc";
}

void TestColourModel::decimalFieldPaste()
{
    QFETCH(int, startRed);
    QFETCH(QString, pasted);
    auto form = editedWindow(startRed);

    pasteOver(*form->decimalRed, pasted);

    expectEdited(*form, "edtRed");
}

// Each row starts with the field focused and its whole text selected.
void TestColourModel::hexFieldTyping_data()
{
    addEditColumns();
    QTest::addColumn<KeyStrokes>("typing");
    const QStringList none;
    using K = KeyStep;

    // A hexadecimal field is rewritten only when its channel moves: "7" takes red from 0 to 7, and
    // the refresh pads the text to "07".
    QTest::newRow("a single digit becomes two") << 0 << "07" << 7 << none << true << keys({"7"});
    QTest::newRow("lower case over the second 0 becomes upper case")
        << 0 << "0F" << 15 << none << true << keys({Qt::Key_End, K(Qt::Key_Left, Qt::ShiftModifier), "f"});
    // "0f" is the held 15, so nothing moves, the bars keep the sentinel and the lower-case letter
    // stays.
    QTest::newRow("lower case of the held value stays")
        << 15 << "0f" << 15 << none << false << keys({Qt::Key_End, K(Qt::Key_Left, Qt::ShiftModifier), "f"});
    QTest::newRow("a single digit of the held value stays single") << 15 << "F" << 15 << none << false << keys({"F"});
    // Emptying counts as 0. From 9 that moves the channel and the refresh writes "00"; at 0, in
    // the next row, nothing moves and the single "0" stays.
    QTest::newRow("emptying gives 0, then 00 as the channel moves")
        << 9 << "00" << 0 << none << true << keys({Qt::Key_Backspace});
    QTest::newRow("emptying at channel 0 leaves 0") << 0 << "0" << 0 << none << false << keys({Qt::Key_Backspace});
    QTest::newRow("MaxLength refuses a third digit") << 0x12 << "12" << 0x12 << none << false << keys({Qt::Key_End, "3"});
    // The field's text is converted with "0x" in front, and the box quotes that longer text, not
    // what the field shows.
    QTest::newRow("a dot quotes 0x.") << 9 << "." << 9 << QStringList{notAnInteger("0x.")} << false << keys({"."});
    // "A" is the held 10 and moves nothing, so when the dot then fails the bars still carry the
    // sentinel.
    QTest::newRow("A. quotes 0xA.") << 10 << "A." << 10 << QStringList{notAnInteger("0xA.")} << false << keys({"A."});
}

void TestColourModel::hexFieldTyping()
{
    QFETCH(int, startRed);
    QFETCH(KeyStrokes, typing);
    auto form = editedWindow(startRed);

    strike(focusField(*form->hexRed), typing);

    expectEdited(*form, "edtRGBRed");
}

void TestColourModel::hexFieldPaste_data()
{
    addEditColumns();
    QTest::addColumn<QString>("pasted");
    const QStringList none;

    // Signs, spaces and prefixes that a decimal field takes fail here, because they end up behind
    // the "0x": "-1" is read as "0x-1".
    QTest::newRow("a sign is an error") << 9 << "-1" << 9 << QStringList{notAnInteger("0x-1")} << false << "-1";
    QTest::newRow("a leading space is an error") << 9 << " 1" << 9 << QStringList{notAnInteger("0x 1")} << false << " 1";
    QTest::newRow("an x prefix is an error") << 9 << "x1" << 9 << QStringList{notAnInteger("0xx1")} << false << "x1";
    QTest::newRow("a $ prefix is an error") << 9 << "$1" << 9 << QStringList{notAnInteger("0x$1")} << false << "$1";
    QTest::newRow("lower case of a new value becomes upper case") << 0 << "FF" << 255 << none << true << "ff";
    QTest::newRow("lower case of the held value stays") << 255 << "ff" << 255 << none << false << "ff";
    QTest::newRow("MaxLength cuts 123 to 12") << 0 << "12" << 0x12 << none << true << "123";
}

void TestColourModel::hexFieldPaste()
{
    QFETCH(int, startRed);
    QFETCH(QString, pasted);
    auto form = editedWindow(startRed);

    pasteOver(*form->hexRed, pasted);

    expectEdited(*form, "edtRGBRed");
}

// A dropped key changes nothing: not the field, not the clipboard, not the
// colour. Each key goes to every field of the group, with the field's whole
// text selected after a first edit of the user's own, so that cut, copy,
// paste and undo would all show.
void TestColourModel::channelFieldsDropKeys_data()
{
    QTest::addColumn<KeyStrokes>("key");
    // False for the keys that are hexadecimal digits: the hexadecimal fields accept them, so only
    // the decimal ones can be expected to drop them.
    QTest::addColumn<bool>("hexFieldsToo");
    using K = KeyStep;

    QTest::newRow("a letter beyond F") << keys({"g"}) << true;
    QTest::newRow("a hex letter in decimal fields") << keys({"a"}) << false;
    QTest::newRow("an upper-case hex letter in decimal fields") << keys({"F"}) << false;
    QTest::newRow("x") << keys({"x"}) << true;
    QTest::newRow("space") << keys({" "}) << true;
    QTest::newRow("minus") << keys({"-"}) << true;
    QTest::newRow("plus") << keys({"+"}) << true;
    QTest::newRow("dollar") << keys({"$"}) << true;
    QTest::newRow("u umlaut") << keys({"ü"}) << true;
    QTest::newRow("Ctrl+C") << keys({K(Qt::Key_C, Qt::ControlModifier)}) << true;
    QTest::newRow("Ctrl+X") << keys({K(Qt::Key_X, Qt::ControlModifier)}) << true;
    QTest::newRow("Ctrl+V") << keys({K(Qt::Key_V, Qt::ControlModifier)}) << true;
    QTest::newRow("Ctrl+Z") << keys({K(Qt::Key_Z, Qt::ControlModifier)}) << true;
    QTest::newRow("Enter") << keys({Qt::Key_Return}) << true;
    QTest::newRow("keypad Enter") << keys({Qt::Key_Enter}) << true;
    QTest::newRow("Escape") << keys({Qt::Key_Escape}) << true;
}

void TestColourModel::channelFieldsDropKeys()
{
    QFETCH(KeyStrokes, key);
    QFETCH(bool, hexFieldsToo);
    // "99" is valid in both kinds of field, so a paste that got through would change the colour
    // and not merely raise a box.
    const QString kClipboard = QStringLiteral("99");
    auto form = windowShowing(120, 34, 0);

    for (const NamedField& named : kChannelFields) {
        const bool hexField = QByteArray(named.name).startsWith("edtRGB");
        if (hexField && !hexFieldsToo)
            continue;
        QLineEdit* edit = focusField(*(form.get()->*(named.field)));
        QTest::keyClick(edit, Qt::Key_End);
        // Gives the field an edit that Ctrl+Z could take back; without it an undo that got through
        // would have nothing to show.
        QTest::keyClick(edit, Qt::Key_Backspace);
        edit->selectAll();
        QGuiApplication::clipboard()->setText(kClipboard);
        // Taken anew for each field, because all fields share one window and the Backspace above
        // changes the colour for those that follow.
        const Shown before = shownBy(*form);

        strike(edit, key);

        // One row covers up to six fields, so the name goes in front of both sides to tell which
        // one failed.
        QCOMPARE(named.name + QStringLiteral(": ") + describe(shownBy(*form)),
                 named.name + QStringLiteral(": ") + describe(before));
        QCOMPARE(QGuiApplication::clipboard()->text(), kClipboard);
        QCOMPARE(boxTexts(), QStringList());
    }
}

// The HTML and TColor fields have no filter and no handler: typing and the
// shortcuts work there, change nothing else, and the next change of the
// colour overwrites them.
void TestColourModel::freeFieldsTakeAnything_data()
{
    QTest::addColumn<QString>("field");

    QTest::newRow("edtHTMLColor") << "edtHTMLColor";
    QTest::newRow("edtTColor") << "edtTColor";
}

void TestColourModel::freeFieldsTakeAnything()
{
    QFETCH(QString, field);
    // Holds letters beyond F, a space, an umlaut, a minus and a dollar sign, which the channel
    // fields drop.
    const QString typed = QStringLiteral("Zz ü-$.");
    auto form = windowShowing(200, kGreen, kBlue);
    const Shown before = shownBy(*form);
    QLineEdit* edit = focusField(fieldNamed(*form, field));

    typeText(edit, typed);
    QCOMPARE(edit->text(), typed);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), typed);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString());
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), typed);
    // Undoes the paste, not the typing, so the field goes back to the empty text that the cut had
    // left.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(describe(shownBy(*form)), describe(with(before, field, QString())));

    // One step away from the held 200: writing 200 again would report nothing, and the field would
    // stay empty.
    Application->Dispatch([&] { form->redTrackBar->SetPosition(201); });
    QCOMPARE(describe(shownBy(*form)), describe(canonical(201, kGreen, kBlue)));
    QCOMPARE(boxTexts(), QStringList());
}

// Creates Qt's application object before the test object, since these tests need widgets, the
// clipboard and the focus.
QTEST_MAIN(TestColourModel)
#include "tst_colour_model.moc"
