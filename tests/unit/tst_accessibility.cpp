// What a screen reader learns of the window through Qt's accessibility
// interfaces: every object a user can reach is named, the labels are tied to
// the fields they name, the preview reads out the colour, and a change of
// the colour is announced once per action of the user.

#include "ControlWidget.h"
#include "tests/support/TintomatTestSupport.h"
#include "colour/TextForms.h"
#include "platform/testing/TestHooks.h"
#include "ui/MainWindowLayout.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

TControl& control(const TFormTintomat& form, const char* name)
{
    auto* found = dynamic_cast<TControl*>(form.FindComponent(name));
    if (!found)
        qFatal("the window has no control %s", name);
    return *found;
}

QAccessibleInterface* accessibleOf(const TControl& control)
{
    return QAccessible::queryAccessibleInterface(widgetOfControl(control));
}

QString spokenColour(const TFormTintomat& form)
{
    auto position = [&](const char* bar) { return dynamic_cast<TTrackBar&>(control(form, bar)).Position(); };
    return QString::fromStdString(spokenColourText(position("scrRed"), position("scrGreen"), position("scrBlue")));
}

// Collects the description changes of one control as the layer hands them
// to the screen reader bridge. Qt's offscreen platform has no bridge, and
// sends no accessibility events at all.
class Announcements {
public:
    explicit Announcements(const TControl& control)
    {
        TestHooks::SetAnnouncementHook([this, &control](TControl& from, const String& text) {
            if (&from == &control)
                texts_.append(QString::fromStdString(text));
        });
    }
    ~Announcements() { TestHooks::SetAnnouncementHook(nullptr); }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    const QStringList& texts() const { return texts_; }

private:
    QStringList texts_;
};

void collectInterfaces(QAccessibleInterface* node, QList<QAccessibleInterface*>& all)
{
    all.append(node);
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            collectInterfaces(child, all);
}

// What the window's notice has handed to a screen reader.
class SpokenNotices {
public:
    SpokenNotices()
    {
        TestHooks::SetSpokenNoticeHook([this](const String& text) { texts_.append(QString::fromStdString(text)); });
    }
    ~SpokenNotices() { TestHooks::SetSpokenNoticeHook(nullptr); }
    SpokenNotices(const SpokenNotices&) = delete;
    SpokenNotices& operator=(const SpokenNotices&) = delete;

    const QStringList& texts() const { return texts_; }

private:
    QStringList texts_;
};

// Longer than the pause after which the window speaks.
constexpr int kLongerThanThePauseMs = 1200;

// Keys and buttons as the window system sends them: to the window, which
// hands them to the focused control or the one under the pointer.
QWindow* windowOf(const TFormTintomat& form) { return widgetOfControl(form)->windowHandle(); }

void keyDown(const TFormTintomat& form, Qt::Key key, bool repeat = false)
{
    QTest::simulateEvent(windowOf(form), true, key, Qt::NoModifier, QString(), repeat);
}

void keyUp(const TFormTintomat& form, Qt::Key key)
{
    QTest::simulateEvent(windowOf(form), false, key, Qt::NoModifier, QString(), false);
}

void typeKey(const TFormTintomat& form, char key)
{
    QTest::simulateEvent(windowOf(form), true, key, Qt::NoModifier, QString(QChar(key)), false);
    QTest::simulateEvent(windowOf(form), false, key, Qt::NoModifier, QString(QChar(key)), false);
}

QPoint inWindow(const TFormTintomat& form, const TControl& control, QPoint point)
{
    return widgetOfControl(control)->mapTo(widgetOfControl(form), point);
}

bool isPicture(QAccessible::Role role)
{
    return role == QAccessible::Graphic || role == QAccessible::Button || role == QAccessible::PushButton;
}

// How many objects of the table a screen reader must find named: each tab
// stop (the fields, the track bars and the stepper), each picture (the
// images and the gradient bars), each speed button, and the stepper's two
// arrows.
int namedObjectsInTheTable()
{
    int count = 0;
    for (const LayoutRow& row : mainWindowLayout()) {
        switch (row.kind()) {
        case ObjectKind::Edit:
        case ObjectKind::TrackBar:
        case ObjectKind::Image:
        case ObjectKind::PaintBox:
        case ObjectKind::SpeedButton:
            count += 1;
            break;
        case ObjectKind::UpDown:
            count += 3;
            break;
        default:
            break;
        }
    }
    return count;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TintomatTestSupport::startApplication(); }

    void objectsReadOut_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        const auto row = [](const char* object, const char* name, const char* description) {
            QTest::newRow(object) << object << QString::fromUtf8(name) << QString::fromUtf8(description);
        };
        // Three fields in each box share their box's title; only their own
        // names tell red from blue.
        row("edtRed", "Rot", "RGB");
        row("edtGreen", "Grün", "RGB");
        row("edtBlue", "Blau", "RGB");
        row("edtRGBRed", "Rot", "RGB Hex");
        row("edtRGBGreen", "Grün", "RGB Hex");
        row("edtRGBBlue", "Blau", "RGB Hex");
        row("edtHTMLColor", "HTML-Color", "");
        row("edtTColor", "TColor", "");
        row("scrRed", "Rot", "0 bis 255");
        row("scrGreen", "Grün", "0 bis 255");
        row("scrBlue", "Blau", "0 bis 255");
        row("SpeedButton_cpHTML", "HTML-Color kopieren", "Kopiert die Auswahl im Feld HTML-Color");
        row("SpeedButton_cpTColor", "TColor kopieren", "Kopiert die Auswahl im Feld TColor");
        row("UpDownAllColor", "Alle Kanäle", "Pfeiltasten: alle Kanäle heller oder dunkler");
        row("SpeedButton1", "Farbe vom Bildschirm aufnehmen",
            "Gedrückt halten und den Zeiger über den Bildschirm ziehen");
        row("ImagePic1", "Farbspektrum", "Klicken oder ziehen übernimmt die Farbe unter dem Zeiger");
        row("Image1", "Webfarben", "Klicken oder ziehen übernimmt die Farbe unter dem Zeiger");
        row("Image2", "Farbkreis", "Klicken oder ziehen übernimmt die Farbe unter dem Zeiger");
        row("Image3", "Lupe", "Zeigt beim Aufnehmen vergrößert, was unter dem Zeiger liegt");
        // Before the first change the preview shows no colour of its own,
        // but the colour is black, as every field says.
        row("pnlPreview", "Vorschau", "#000000, Rot 0, Grün 0, Blau 0");
    }

    void objectsReadOut()
    {
        QFETCH(QString, object);
        QFETCH(QString, name);
        QFETCH(QString, description);
        const auto form = TintomatTestSupport::newWindow();
        QAccessibleInterface* accessible = accessibleOf(control(*form, object.toUtf8().constData()));
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->text(QAccessible::Description), description);
    }

    void everyFocusableObjectAndPictureHasAName()
    {
        const auto form = TintomatTestSupport::newWindow();
        QList<QAccessibleInterface*> all;
        collectInterfaces(accessibleOf(*form), all);
        int checked = 0;
        for (QAccessibleInterface* accessible : all) {
            if (!accessible->state().focusable && !isPicture(accessible->role()))
                continue;
            ++checked;
            const TControl* owner = controlForWidget(qobject_cast<QWidget*>(accessible->object()));
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(QStringLiteral("nameless %1 in %2")
                                    .arg(QString::fromLatin1(accessible->object()->metaObject()->className()),
                                         QString::fromStdString(owner ? owner->Name : "?"))));
        }
        // Twelve tab stops, four images, three gradient bars, three speed
        // buttons and the stepper's two arrows today.
        QCOMPARE(checked, namedObjectsInTheTable());
    }

    void stepperArrowsSayWhatTheyDo()
    {
        const auto form = TintomatTestSupport::newWindow();
        QAccessibleInterface* stepper = accessibleOf(control(*form, "UpDownAllColor"));
        QStringList arrows;
        for (int i = 0; i < stepper->childCount(); ++i)
            arrows << stepper->child(i)->text(QAccessible::Name);
        // Left to right: the left arrow steps down.
        QCOMPARE(arrows,
                 (QStringList{QString::fromUtf8("Alle Kanäle dunkler"), QString::fromUtf8("Alle Kanäle heller")}));
    }

    void labelsPointAtTheirFields_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        const auto row = [](const char* label, const char* field) {
            QTest::newRow(qPrintable(QStringLiteral("%1 names %2").arg(label, field))) << label << field;
        };
        row("Label1", "pnlPreview");
        row("Label2", "scrRed");
        row("Label3", "scrGreen");
        row("Label4", "scrBlue");
        row("Label11", "Image1");
        row("Label6", "edtRed");
        row("Label7", "edtGreen");
        row("Label8", "edtBlue");
        row("Label5", "edtRGBRed");
        row("Label9", "edtRGBGreen");
        row("Label10", "edtRGBBlue");
    }

    void labelsPointAtTheirFields()
    {
        QFETCH(QString, label);
        QFETCH(QString, field);
        const auto form = TintomatTestSupport::newWindow();
        QAccessibleInterface* labelInterface = accessibleOf(control(*form, label.toUtf8().constData()));
        QAccessibleInterface* fieldInterface = accessibleOf(control(*form, field.toUtf8().constData()));
        const auto targets = [](QAccessibleInterface* from, QAccessible::Relation relation) {
            QList<QAccessibleInterface*> found;
            for (const auto& [target, kind] : from->relations(relation))
                found.append(target);
            return found;
        };
        QCOMPARE(targets(labelInterface, QAccessible::Labelled), QList<QAccessibleInterface*>{fieldInterface});
        QVERIFY(targets(fieldInterface, QAccessible::Label).contains(labelInterface));
    }

    // One action of the user, sent as the window system sends it.
    void oneAnnouncementPerUserAction_data()
    {
        using Action = std::function<void(TFormTintomat&)>;
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("announcements");
        QTest::newRow("a digit typed into a decimal field") << Action([](TFormTintomat& form) {
            QTest::keyClick(widgetOfControl(control(form, "edtRed")), '7');
        }) << 1;
        QTest::newRow("a digit typed into a hexadecimal field") << Action([](TFormTintomat& form) {
            QWidget* field = widgetOfControl(control(form, "edtRGBBlue"));
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, 'f');
        }) << 1;
        // The picker writes three fields, each of which runs the cascade.
        QTest::newRow("a press on the colour wheel") << Action([](TFormTintomat& form) {
            QWidget* wheel = widgetOfControl(control(form, "Image2"));
            QTest::mousePress(wheel, Qt::LeftButton, {}, QPoint(60, 60));
            QTest::mouseRelease(wheel, Qt::LeftButton, {}, QPoint(60, 60));
        }) << 1;
        QTest::newRow("a stepper step") << Action([](TFormTintomat& form) {
            QTest::keyClick(widgetOfControl(control(form, "UpDownAllColor")), Qt::Key_Right);
        }) << 1;
        QTest::newRow("a track bar step") << Action([](TFormTintomat& form) {
            QTest::keyClick(widgetOfControl(control(form, "scrGreen")), Qt::Key_Right);
        }) << 1;
        QTest::newRow("a character the field refuses") << Action([](TFormTintomat& form) {
            QTest::keyClick(widgetOfControl(control(form, "edtRed")), 'x');
        }) << 0;
        // The track bar reports the user's move at its end, but the colour
        // stays: nothing to announce.
        QTest::newRow("a track bar step at its end") << Action([](TFormTintomat& form) {
            QTest::keyClick(widgetOfControl(control(form, "scrBlue")), Qt::Key_Left);
        }) << 0;
        QTest::newRow("a text that does not convert") << Action([](TFormTintomat& form) {
            QTest::keyClick(widgetOfControl(control(form, "edtRed")), '.');
        }) << 0;
    }

    void oneAnnouncementPerUserAction()
    {
        QFETCH(std::function<void(TFormTintomat&)>, action);
        QFETCH(int, announcements);
        const auto form = TintomatTestSupport::newWindow();
        const Announcements heard(control(*form, "pnlPreview"));
        action(*form);
        QCOMPARE(heard.texts().size(), announcements);
        // What is announced last is what the preview reads now: the colour.
        QCOMPARE(accessibleOf(control(*form, "pnlPreview"))->text(QAccessible::Description), spokenColour(*form));
        if (announcements > 0)
            QCOMPARE(heard.texts().last(), spokenColour(*form));
    }

    // What a screen reader hears of the colour: once for each action of the
    // user, once the action is done, with the colour it ended with; from the
    // stepper itself while it has the focus, from the window's notice
    // otherwise.
    void colourHeardOncePerAction_data()
    {
        // The action gets what the notice has said so far.
        using Action = std::function<void(TFormTintomat&, const QStringList&)>;
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("fromNotice");
        QTest::newRow("typing 200 over the selected 0 of Rot: the colour of 200")
            << "edtRed" << Action([](TFormTintomat& form, const QStringList&) {
                   for (char key : {'2', '0', '0'})
                       typeKey(form, key);
               }) << "#C80000" << true;
        QTest::newRow("an arrow held on a track bar: nothing while it is held, the last colour after")
            << "scrGreen" << Action([](TFormTintomat& form, const QStringList& heard) {
                   keyDown(form, Qt::Key_Right);
                   for (int repeat = 0; repeat < 4; ++repeat)
                       keyDown(form, Qt::Key_Right, true);
                   QTest::qWait(kLongerThanThePauseMs);
                   QCOMPARE(heard, QStringList{});
                   keyUp(form, Qt::Key_Right);
               }) << "#000500" << true;
        QTest::newRow("a press and release on the wheel: once")
            << "edtRed" << Action([](TFormTintomat& form, const QStringList&) {
                   const QPoint inDisc = inWindow(form, *form.colourWheel, QPoint(60, 60));
                   QTest::mousePress(windowOf(form), Qt::LeftButton, {}, inDisc);
                   QTest::mouseRelease(windowOf(form), Qt::LeftButton, {}, inDisc);
               }) << "" << true;
        // The stepper reads the colour as its value; the notice says nothing
        // more.
        QTest::newRow("a step of the focused stepper: its own value, no notice")
            << "UpDownAllColor" << Action([](TFormTintomat& form, const QStringList&) {
                   keyDown(form, Qt::Key_Right);
                   keyUp(form, Qt::Key_Right);
               }) << "#010101" << false;
    }

    void colourHeardOncePerAction()
    {
        QFETCH(QString, focus);
        QFETCH(std::function<void(TFormTintomat&, const QStringList&)>, action);
        QFETCH(QString, colour);
        QFETCH(bool, fromNotice);
        const auto form = TintomatTestSupport::newWindow();
        widgetOfControl(*form)->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(widgetOfControl(*form)));
        widgetOfControl(control(*form, focus.toUtf8().constData()))->setFocus();
        const SpokenNotices notices;

        action(*form, notices.texts());
        QTest::qWait(kLongerThanThePauseMs);

        if (!colour.isEmpty())
            QVERIFY(spokenColour(*form).startsWith(colour));
        QCOMPARE(notices.texts(), fromNotice ? QStringList{spokenColour(*form)} : QStringList{});
        QAccessibleInterface* stepper = accessibleOf(control(*form, "UpDownAllColor"));
        QCOMPARE(stepper->textInterface()->text(0, -1), spokenColour(*form));
    }

    // The rule behind it, on a bare control: descriptions written inside a
    // handler reach the screen reader once, when the outermost one returns.
    void descriptionsWithinHandlersAnnounceOnceAtTheEnd()
    {
        TPanel panel(nullptr);
        const Announcements heard(panel);
        Application->Dispatch([&] {
            panel.SetAccessibleDescription("eins");
            Application->Dispatch([&] { panel.SetAccessibleDescription("zwei"); });
            QCOMPARE(panel.AccessibleDescription(), "zwei");
            panel.SetAccessibleDescription("drei");
            QVERIFY(heard.texts().isEmpty());
        });
        QCOMPARE(heard.texts(), QStringList{"drei"});
        Application->Dispatch([&] { panel.SetAccessibleDescription("drei"); });
        QCOMPARE(heard.texts(), QStringList{"drei"});
        // Outside any handler, as while the window is built, it is at once.
        panel.SetAccessibleDescription("vier");
        QCOMPARE(heard.texts(), (QStringList{"drei", "vier"}));
        // A handler that fails still hands on what it wrote before.
        Application->Dispatch([&] {
            panel.SetAccessibleDescription("fünf");
            throw Exception("kaputt");
        });
        QCOMPARE(heard.texts().last(), QString::fromUtf8("fünf"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
