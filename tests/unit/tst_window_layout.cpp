// The main window as its layout table describes it, and the pure rules the
// window and the application shell follow: the title, the error box text,
// scaling, placement and stacking.

#include "LayerProbe.h"
#include "TintomatTestSupport.h"
#include "app/ApplicationTitle.h"
#include "ui/LayoutScaling.h"
#include "platform/TScreen.h"

#include <QLabel>
#include <QColor>
#include <QPalette>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace {

QString text(const String& value) { return QString::fromStdString(value); }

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
    return dynamic_cast<Object*>(find(form, name));
}

QString parentName(const TForm& form, const TControl& control)
{
    if (control.Parent() == &form)
        return QString();
    return control.Parent() ? text(control.Parent()->Name) : QStringLiteral("(none)");
}

} // namespace

Q_DECLARE_METATYPE(Placement)

class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void standInFontMeasuresTheDesignHeight();
    void objectsInCreationOrder_data();
    void objectsInCreationOrder();
    void textsFromTheTable_data();
    void textsFromTheTable();
    void editMaxLength_data();
    void editMaxLength();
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
    QCOMPARE(Screen->PixelsPerInch(), 96);
    QCOMPARE(form->FontPixelHeight(), 11);
    QCOMPARE(form->TextHeight("0"), 13);
}

void TestWindowLayout::objectsInCreationOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent"); // empty: the window itself
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("tag");

    struct Row {
        const char* name;
        const char* className;
        const char* parent;
        Placement placement;
        int left, top, width, height, tag;
    };
    using P = Placement;
    // The window's objects, in creation order, as the layout promises them.
    const Row rows[] = {
        {"Label1", "TLabel", "", P::LeftLabel, 2, 2, 48, 13, 0},
        {"Label2", "TLabel", "", P::LeftLabel, 10, 62, 17, 13, 0},
        {"Label3", "TLabel", "", P::LeftLabel, 2, 86, 23, 13, 0},
        {"Label4", "TLabel", "", P::LeftLabel, 4, 108, 21, 13, 0},
        {"ImagePic1", "TImage", "", P::Placed, 202, 4, 222, 155, 0},
        {"Image1", "TImage", "", P::Placed, 202, 206, 360, 60, 0},
        {"Label11", "TLabel", "", P::LeftLabel, 202, 192, 56, 13, 0},
        {"Image2", "TImage", "", P::Placed, 428, 4, 202, 201, 0},
        {"pbhRed", "TPaintBox", "", P::Placed, 34, 72, 128, 5, 1},
        {"pbhGreen", "TPaintBox", "", P::Placed, 34, 94, 128, 5, 2},
        {"pbhBlue", "TPaintBox", "", P::Placed, 34, 116, 128, 5, 3},
        {"pnlPreview", "TPanel", "", P::Placed, 4, 16, 191, 39, 0},
        {"GroupBox1", "TGroupBox", "", P::Placed, 8, 228, 75, 87, 0},
        {"Label6", "TLabel", "GroupBox1", P::RightLabel, 14, 20, 20, 13, 0},
        {"Label7", "TLabel", "GroupBox1", P::RightLabel, 8, 42, 26, 13, 0},
        {"Label8", "TLabel", "GroupBox1", P::RightLabel, 10, 64, 24, 13, 0},
        {"edtRed", "TEdit", "GroupBox1", P::Placed, 36, 16, 33, 21, 0},
        {"edtGreen", "TEdit", "GroupBox1", P::Placed, 36, 38, 33, 21, 0},
        {"edtBlue", "TEdit", "GroupBox1", P::Placed, 36, 60, 33, 21, 0},
        {"GroupBox2", "TGroupBox", "", P::Placed, 202, 272, 91, 43, 0},
        {"SpeedButton_cpHTML", "TSpeedButton", "GroupBox2", P::Placed, 64, 16, 23, 22, 0},
        {"edtHTMLColor", "TEdit", "GroupBox2", P::Placed, 6, 16, 55, 21, 0},
        {"UpDownAllColor", "TUpDown", "", P::Placed, 168, 60, 27, 63, 0},
        {"GroupBox3", "TGroupBox", "", P::Placed, 86, 228, 75, 87, 0},
        {"Label5", "TLabel", "GroupBox3", P::RightLabel, 14, 20, 20, 13, 0},
        {"Label9", "TLabel", "GroupBox3", P::RightLabel, 8, 42, 26, 13, 0},
        {"Label10", "TLabel", "GroupBox3", P::RightLabel, 10, 64, 24, 13, 0},
        {"edtRGBRed", "TEdit", "GroupBox3", P::Placed, 36, 16, 33, 21, 0},
        {"edtRGBGreen", "TEdit", "GroupBox3", P::Placed, 36, 38, 33, 21, 0},
        {"edtRGBBlue", "TEdit", "GroupBox3", P::Placed, 36, 60, 33, 21, 0},
        {"GroupBox4", "TGroupBox", "", P::Placed, 294, 272, 91, 43, 0},
        {"SpeedButton_cpTColor", "TSpeedButton", "GroupBox4", P::Placed, 64, 16, 23, 22, 0},
        {"edtTColor", "TEdit", "GroupBox4", P::Placed, 6, 16, 57, 21, 0},
        {"scrRed", "TTrackBar", "", P::Placed, 26, 58, 143, 13, 0},
        {"scrGreen", "TTrackBar", "", P::Placed, 26, 80, 143, 13, 0},
        {"scrBlue", "TTrackBar", "", P::Placed, 26, 102, 143, 13, 0},
        {"GroupBox5", "TGroupBox", "", P::Placed, 8, 128, 185, 97, 0},
        {"SpeedButton1", "TSpeedButton", "GroupBox5", P::Placed, 36, 32, 32, 32, 0},
        {"Panel1", "TPanel", "GroupBox5", P::Placed, 98, 10, 81, 81, 0},
        {"Image3", "TImage", "Panel1", P::Placed, 1, 1, 80, 80, 0},
        {"ColorDialog", "TColorDialog", "", P::NoPlace, 0, 0, 0, 0, 0},
        {"TimerScreenPicker", "TTimer", "", P::NoPlace, 0, 0, 0, 0, 0},
        {"XPManifest1", "TXPManifest", "", P::NoPlace, 0, 0, 0, 0, 0},
    };
    static_assert(std::size(rows) == 43);
    int index = 0;
    for (const Row& row : rows) {
        QTest::addRow("%d %s", index + 1, row.name)
            << index << row.name << row.className << row.parent << row.placement << row.left << row.top
            << row.width << row.height << row.tag;
        ++index;
    }
}

void TestWindowLayout::objectsInCreationOrder()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(Placement, placement);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, tag);

    auto form = TintomatTestSupport::newWindow(false);
    QCOMPARE(form->ComponentCount(), 43);
    TComponent* object = form->Components(index);
    QCOMPARE(text(object->Name), name);
    QCOMPARE(text(object->ClassName()), className);
    QCOMPARE(object->Owner(), form.get());
    QCOMPARE(object->Tag, tag);

    auto* control = dynamic_cast<TControl*>(object);
    if (placement == Placement::NoPlace) {
        QVERIFY(!control);
        return;
    }
    QVERIFY(control);
    QCOMPARE(parentName(*form, *control), parent);
    QVERIFY(control->Visible());
    QVERIFY(control->Enabled());
    QCOMPARE(control->Top(), top);
    switch (placement) {
    case Placement::Placed:
        QCOMPARE(control->Left(), left);
        QCOMPARE(control->Width(), width);
        QCOMPARE(control->Height(), height);
        break;
    case Placement::LeftLabel:
        QCOMPARE(control->Left(), left);
        QCOMPARE(control->Height(), height);
        QVERIFY(control->Width() > 0);
        break;
    case Placement::RightLabel:
        QCOMPARE(control->Left() + control->Width(), left + width);
        QCOMPARE(left + width, 34);
        QCOMPARE(control->Height(), height);
        QVERIFY(control->Width() > 0);
        break;
    case Placement::NoPlace:
        break;
    }
}

void TestWindowLayout::textsFromTheTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    const char* const rows[][2] = {
        {"Label1", "Vorschau:"}, {"Label2", "Rot"},          {"Label3", "Grün"},       {"Label4", "Blau"},
        {"Label11", "Webfarben:"}, {"GroupBox1", "RGB"},     {"Label6", "Rot:"},       {"Label7", "Grün:"},
        {"Label8", "Blau:"},     {"edtRed", "0"},            {"edtGreen", "0"},        {"edtBlue", "0"},
        {"GroupBox2", "HTML-Color"}, {"edtHTMLColor", "#000000"}, {"GroupBox3", "RGB Hex"}, {"Label5", "Rot:"},
        {"Label9", "Grün:"},     {"Label10", "Blau:"},       {"edtRGBRed", "0"},       {"edtRGBGreen", "0"},
        {"edtRGBBlue", "0"},     {"GroupBox4", "TColor"},    {"edtTColor", "0"},       {"GroupBox5", "Farben Picker"},
    };
    for (const auto& row : rows)
        QTest::newRow(row[0]) << row[0] << QString::fromUtf8(row[1]);
}

void TestWindowLayout::textsFromTheTable()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);

    auto form = TintomatTestSupport::newWindow(false);
    TComponent* object = find(*form, name);
    QString shown;
    if (auto* label = dynamic_cast<TLabel*>(object))
        shown = text(label->Caption());
    else if (auto* edit = dynamic_cast<TEdit*>(object))
        shown = text(edit->Text());
    else if (auto* group = dynamic_cast<TGroupBox*>(object))
        shown = text(group->Caption());
    else
        QFAIL("the object has no text");
    QCOMPARE(shown, expected);
}

void TestWindowLayout::editMaxLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxLength");

    QTest::newRow("edtRed") << "edtRed" << 3;
    QTest::newRow("edtGreen") << "edtGreen" << 3;
    QTest::newRow("edtBlue") << "edtBlue" << 3;
    QTest::newRow("edtHTMLColor") << "edtHTMLColor" << 7;
    QTest::newRow("edtRGBRed") << "edtRGBRed" << 2;
    QTest::newRow("edtRGBGreen") << "edtRGBGreen" << 2;
    QTest::newRow("edtRGBBlue") << "edtRGBBlue" << 2;
    QTest::newRow("edtTColor") << "edtTColor" << 8;
}

void TestWindowLayout::editMaxLength()
{
    QFETCH(QString, name);
    QFETCH(int, maxLength);

    auto form = TintomatTestSupport::newWindow(false);
    QCOMPARE(find<TEdit>(*form, name)->MaxLength(), maxLength);
}

void TestWindowLayout::labelFontColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("Label2 is red") << "Label2" << QColor(255, 0, 0);
    QTest::newRow("Label3 is the dark green") << "Label3" << QColor(0, 128, 0);
    QTest::newRow("Label4 is blue") << "Label4" << QColor(0, 0, 255);
    QTest::newRow("Label1 has the window's text colour")
        << "Label1" << QApplication::palette().color(QPalette::WindowText);
}

void TestWindowLayout::labelFontColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);

    auto form = TintomatTestSupport::newWindow(false);
    QWidget* label = LayerProbe::widget(*find<TLabel>(*form, name));
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
}

void TestWindowLayout::componentSettings()
{
    auto form = TintomatTestSupport::newWindow(false);

    for (TTrackBar* bar : {form->scrRed, form->scrGreen, form->scrBlue}) {
        QCOMPARE(bar->Min(), 0);
        QCOMPARE(bar->Max(), 255);
        QCOMPARE(bar->Position(), 0);
    }
    QCOMPARE(form->UpDownAllColor->Min(), 0);
    QCOMPARE(form->UpDownAllColor->Max(), 2);
    QCOMPARE(form->UpDownAllColor->Position(), 1);
    QCOMPARE(form->UpDownAllColor->Orientation(), TUDOrientation::udHorizontal);

    QCOMPARE(form->TimerScreenPicker->Interval(), 55);
    QVERIFY(!form->TimerScreenPicker->Enabled());
    QVERIFY(form->ColorDialog->FullOpen);

    QCOMPARE(form->pnlPreview->BevelOuter(), TBevelCut::bvRaised);
    QVERIFY(!form->pnlPreview->ParentBackground());
    QCOMPARE(form->Panel1->BevelOuter(), TBevelCut::bvLowered);
    QVERIFY(form->Panel1->ParentBackground());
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
    QVERIFY(QTest::qWaitForWindowActive(LayerProbe::widget(*form)));
    find<TWinControl>(*form, from)->SetFocus();
    QCOMPARE(LayerProbe::focusedName(), from);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);

    QCOMPARE(LayerProbe::focusedName(), to);
}

void TestWindowLayout::tabCycle_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("visited");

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

    auto form = TintomatTestSupport::newWindow();
    QVERIFY(QTest::qWaitForWindowActive(LayerProbe::widget(*form)));
    QCOMPARE(LayerProbe::focusedName(), QStringLiteral("edtRed"));

    QStringList seen;
    for (int i = 0; i < kTabSequence.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        seen << LayerProbe::focusedName();
    }
    QCOMPARE(seen.join(" "), visited.join(" "));
}

void TestWindowLayout::initialFocusAndSelection()
{
    auto form = TintomatTestSupport::newWindow();
    QVERIFY(QTest::qWaitForWindowActive(LayerProbe::widget(*form)));

    QCOMPARE(LayerProbe::focusedName(), QStringLiteral("edtRed"));
    QVERIFY(form->edtRed->Focused());
    QCOMPARE(text(form->edtRed->SelText()), QStringLiteral("0"));
    QCOMPARE(form->edtRed->SelStart(), 0);
    QCOMPARE(form->edtRed->SelLength(), 1);
}

void TestWindowLayout::previewStartsInButtonFace()
{
    auto form = TintomatTestSupport::newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
    QCoreApplication::processEvents();

    QCOMPARE(form->pnlPreview->Color(), clBtnFace);
    // Shown as the desktop's button face, not as the black the fields
    // describe.
    const QImage shown = LayerProbe::onScreen(*form->pnlPreview);
    QVERIFY(!shown.isNull());
    const QColor buttonFace = QApplication::palette().color(QPalette::Window);
    QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), buttonFace);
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
        if (!control || parentName(*form, *control) != parent)
            continue;
        (dynamic_cast<TWinControl*>(control) ? windowed : drawnOnly) << text(control->Name);
    }
    const QStringList expected = drawnOnly + windowed;

    QStringList bottomFirst = expected;
    std::sort(bottomFirst.begin(), bottomFirst.end(), [&](const QString& a, const QString& b) {
        return LayerProbe::stackingIndex(*find<TControl>(*form, a)) < LayerProbe::stackingIndex(*find<TControl>(*form, b));
    });
    QCOMPARE(bottomFirst.join(" "), expected.join(" "));
}

void TestWindowLayout::liesAboveWhereTheyOverlap_data()
{
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");

    QTest::newRow("scrRed above UpDownAllColor") << "scrRed" << "UpDownAllColor";
    QTest::newRow("scrGreen above UpDownAllColor") << "scrGreen" << "UpDownAllColor";
    QTest::newRow("scrBlue above UpDownAllColor") << "scrBlue" << "UpDownAllColor";
    QTest::newRow("Label2 under scrRed") << "scrRed" << "Label2";
}

void TestWindowLayout::liesAboveWhereTheyOverlap()
{
    QFETCH(QString, upper);
    QFETCH(QString, lower);

    auto form = TintomatTestSupport::newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
    const TControl& top = *find<TControl>(*form, upper);
    const TControl& bottom = *find<TControl>(*form, lower);

    QVERIFY(LayerProbe::stackingIndex(top) > LayerProbe::stackingIndex(bottom));

    const QRect topRect(top.Left(), top.Top(), top.Width(), top.Height());
    const QRect bottomRect(bottom.Left(), bottom.Top(), bottom.Width(), bottom.Height());
    const QRect overlap = topRect.intersected(bottomRect);
    QVERIFY2(!overlap.isEmpty(), "the two do overlap");
    const QPoint at = LayerProbe::widget(*form)->mapToGlobal(overlap.center());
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
    QTest::newRow("cut at the first dot") << "picker.old.exe" << "picker";
    QTest::newRow("the installed program keeps its lower-case first character")
        << "/usr/bin/tintomat" << "tintomat";
    QTest::newRow("an upper-case first character stays upper case") << "/x/PICKER" << "Picker";
    QTest::newRow("a lower-case first character stays lower case") << "/x/pICKER.EXE" << "picker";
    QTest::newRow("a dot in a folder name does not cut") << "/opt/v1.2/TINTOMAT" << "Tintomat";
    QTest::newRow("a backslash is no separator on Linux") << "C:\\Tools\\TINTOMAT.EXE" << "C:\\tools\\tintomat";
    QTest::newRow("non-ASCII letters after the first are lowered") << "/opt/GRÜNTÖNE.EXE" << "Grüntöne";
    QTest::newRow("a non-ASCII first character keeps its case") << "/opt/ÜBERSICHT" << "Übersicht";
    QTest::newRow("a non-ASCII lower-case first character stays") << "/opt/élan.bin" << "élan";
    QTest::newRow("a name that starts with a dot is empty") << "/opt/.hidden" << "";
    QTest::newRow("an empty path gives an empty title") << "" << "";
}

void TestWindowLayout::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);

    QCOMPARE(text(::applicationTitle(path.toStdString())), title);
}

void TestWindowLayout::errorBoxText_data()
{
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
    QTest::newRow("120 dpi grows the font to 14") << 120 << 14;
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
    QTest::newRow("1920 x 1080 with even outer sizes") << fullHd << QSize(641, 344) << QPoint(639, 368);
    QTest::newRow("wider than the desktop stands at left 0") << fullHd << QSize(2000, 349) << QPoint(0, 365);
    QTest::newRow("larger than the desktop stands at 0, 0") << fullHd << QSize(2001, 1201) << QPoint(0, 0);
    QTest::newRow("one pixel larger: -0.5 truncates to 0") << fullHd << QSize(1921, 1081) << QPoint(0, 0);
    // Centred on the desktop's true rectangle, whose origin lies left of or
    // above the primary monitor.
    QTest::newRow("a monitor left of the primary one")
        << QRect(-1280, 0, 3200, 1080) << QSize(645, 349) << QPoint(-1280 + 1277, 365);
    QTest::newRow("a monitor above the primary one")
        << QRect(0, -1080, 1920, 2160) << QSize(645, 349) << QPoint(637, -1080 + 905);
    QTest::newRow("larger than a desktop with its origin left of 0")
        << QRect(-1280, 0, 3200, 1080) << QSize(4000, 349) << QPoint(-1280, 365);
}

void TestWindowLayout::desktopCentre()
{
    QFETCH(QRect, desktop);
    QFETCH(QSize, outer);
    QFETCH(QPoint, placed);

    const TPoint at = TForm::DesktopCentre(
        Rect(desktop.left(), desktop.top(), desktop.left() + desktop.width(), desktop.top() + desktop.height()),
        outer.width(), outer.height());
    QCOMPARE(QPoint(at.X, at.Y), placed);
}

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
