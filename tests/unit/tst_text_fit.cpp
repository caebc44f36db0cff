// Every text the program writes into a field, and every caption, shows
// whole inside its own rectangle with nothing drawn over it, in whatever
// face stands in for the one the layout was made for. Run at scale 1, 2
// and 3 (see CMakeLists.txt).
//
// What a control shows of its text is found by difference: the window
// rendered with the text and once more with the control's text taken away.
// The pixels that differ are the text as it stands on the screen; they must
// lie inside the control and be as wide as the text's own ink, which a cut
// or covered text is not.

#include "LayerProbe.h"
#include "tests/support/TintomatTestSupport.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TLabel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

TControl& named(const TFormTintomat& form, const QString& name)
{
    auto* control = dynamic_cast<TControl*>(form.FindComponent(name.toStdString()));
    if (!control)
        qFatal("no control named %s", qPrintable(name));
    return *control;
}

// The widest of the texts in the control's font.
QString widest(const QWidget& widget, const QStringList& texts)
{
    const QFontMetricsF metrics(widget.font());
    QString found;
    for (const QString& text : texts)
        if (found.isNull() || metrics.horizontalAdvance(text) > metrics.horizontalAdvance(found))
            found = text;
    return found;
}

QStringList channelTexts(int base)
{
    QStringList texts;
    for (int value = 0; value < 256; ++value)
        texts << (base == 10 ? QString::number(value) : QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper());
    return texts;
}

QStringList htmlTexts()
{
    QStringList texts;
    for (const QString& pair : channelTexts(16))
        texts << "#" + pair + pair + pair;
    return texts;
}

// Up to white's 16777215.
QStringList colourValueTexts()
{
    QStringList texts{QStringLiteral("16777215")};
    for (QChar digit = '0'; digit <= '6'; digit = QChar(digit.unicode() + 1))
        texts << "1" + QString(7, digit);
    for (QChar digit = '0'; digit <= '9'; digit = QChar(digit.unicode() + 1))
        texts << QString(7, digit);
    return texts;
}

QRect inkOf(const QImage& image, const std::function<bool(int, int)>& inked)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The width in device pixels of the text's ink, drawn on its own.
int inkWidthOnItsOwn(const QString& text, const QFont& font, qreal scale)
{
    const QFontMetricsF metrics(font);
    const QSize size(static_cast<int>(metrics.horizontalAdvance(text)) + 20, static_cast<int>(metrics.height()) + 10);
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(10, 5 + metrics.ascent()), text);
    }
    return inkOf(image, [&](int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); }).width();
}

// The first column of the field's text area that holds ink.
int leftmostInk(QLineEdit& edit)
{
    const QImage image = edit.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int frame = static_cast<int>(2 * edit.devicePixelRatioF());
    const QRgb base = edit.palette().color(QPalette::Base).rgb();
    const QImage inside = image.copy(frame, frame, image.width() - 2 * frame, image.height() - 2 * frame);
    return inkOf(inside, [&](int x, int y) { return inside.pixel(x, y) != base; }).left();
}

// The visible siblings that lie above the widget: Qt keeps a parent's
// children bottom first.
QList<const QWidget*> siblingsAbove(const QWidget& widget)
{
    QList<const QWidget*> above;
    bool passed = false;
    for (const QObject* child : widget.parentWidget()->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling == &widget)
            passed = true;
        else if (passed && sibling && sibling->isVisible())
            above << sibling;
    }
    return above;
}

QImage windowImage(const TFormTintomat& form)
{
    return LayerProbe::widget(form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Renders the window with and without the control's text.
QRect shownInk(const TFormTintomat& form, QWidget& widget, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(&widget);
    auto* label = qobject_cast<QLabel*>(&widget);
    const auto show = [&](const QString& shown) {
        const QSignalBlocker quiet(&widget);
        if (edit)
            edit->setText(shown);
        else
            label->setText(shown);
    };
    const QImage with = windowImage(form);
    show(QString());
    const QImage without = windowImage(form);
    show(text);
    return inkOf(with, [&](int x, int y) { return with.pixel(x, y) != without.pixel(x, y); });
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TintomatTestSupport::startApplication(); }

    void textShowsWholeInItsOwnRectangle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text"); // empty: the widest of its kind

        for (const char* name : {"edtRed", "edtGreen", "edtBlue"})
            QTest::addRow("%s: the widest decimal channel", name) << name << QString();
        for (const char* name : {"edtRGBRed", "edtRGBGreen", "edtRGBBlue"})
            QTest::addRow("%s: the widest hexadecimal pair", name) << name << QString();
        QTest::newRow("edtHTMLColor: #0D0D0D") << "edtHTMLColor" << "#0D0D0D";
        QTest::newRow("edtHTMLColor: the widest HTML colour") << "edtHTMLColor" << QString();
        QTest::newRow("edtTColor: 16777215") << "edtTColor" << "16777215";
        QTest::newRow("edtTColor: the widest TColor value") << "edtTColor" << QString();
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8",
                                 "Label9", "Label10", "Label11"})
            QTest::addRow("%s: its caption", name) << name << QString();
    }

    void textShowsWholeInItsOwnRectangle()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        auto form = TintomatTestSupport::newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
        // No field has the focus, so none draws a caret or a selection.
        named(*form, "scrRed").native().widget->setFocus();
        TControl& control = named(*form, name);
        QWidget& widget = *LayerProbe::widget(control);
        if (auto* label = dynamic_cast<TLabel*>(&control)) {
            text = QString::fromStdString(label->Caption());
        } else if (text.isEmpty()) {
            text = widest(widget, name == "edtHTMLColor" ? htmlTexts()
                                  : name == "edtTColor"  ? colourValueTexts()
                                  : name.startsWith("edtRGB") ? channelTexts(16)
                                                              : channelTexts(10));
        }
        Application->Dispatch([&] {
            if (auto* edit = dynamic_cast<TEdit*>(&control))
                edit->SetText(text.toStdString());
        });
        QCOMPARE(qobject_cast<QLineEdit*>(&widget) ? qobject_cast<QLineEdit*>(&widget)->text()
                                                   : qobject_cast<QLabel*>(&widget)->text(),
                 text);
        const qreal scale = widget.devicePixelRatioF();

        const QRect shown = shownInk(*form, widget, text);

        const QRect own(widget.mapTo(widget.window(), QPoint(0, 0)) * scale, widget.size() * scale);
        QVERIFY2(!shown.isEmpty(), "the text shows");
        QVERIFY2(own.contains(shown),
                 qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside %5,%6 %7x%8")
                                .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                                .arg(own.x()).arg(own.y()).arg(own.width()).arg(own.height())));
        for (const QWidget* above : siblingsAbove(widget)) {
            const QRect covering(above->mapTo(widget.window(), QPoint(0, 0)) * scale, above->size() * scale);
            QVERIFY2(!shown.intersects(covering), qPrintable(QString::fromStdString(controlForWidget(const_cast<QWidget*>(above))->Name) + " lies over the text"));
        }
        const int whole = inkWidthOnItsOwn(text, widget.font(), scale);
        const int tolerance = static_cast<int>(std::ceil(scale));
        QVERIFY2(std::abs(shown.width() - whole) <= tolerance,
                 qPrintable(QStringLiteral("\"%1\" shows %2 device pixels of its %3").arg(text).arg(shown.width()).arg(whole)));
    }

    void unfocusedFieldShowsItsTextFromTheStart()
    {
        // A text longer than the field, typed, leaves the caret at its end;
        // once the focus moves on, the field shows its first character.
        auto form = TintomatTestSupport::newWindow();
        QWidget* window = LayerProbe::widget(*form);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto& html = dynamic_cast<TEdit&>(named(*form, "edtHTMLColor"));
        auto* edit = qobject_cast<QLineEdit*>(LayerProbe::widget(html));
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("#WWWWWW"));
        QCOMPARE(edit->text(), QStringLiteral("#WWWWWW"));

        named(*form, "scrRed").native().widget->setFocus(Qt::TabFocusReason);
        const int shownFrom = leftmostInk(*edit);
        {
            const QSignalBlocker quiet(edit);
            edit->setText(QStringLiteral("#"));
        }
        const int firstFrom = leftmostInk(*edit);

        QCOMPARE(shownFrom, firstFrom);
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_text_fit.moc"
