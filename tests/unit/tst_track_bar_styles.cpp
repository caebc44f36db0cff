// A click beside a track bar's thumb steps the position by the page size
// toward the pointer under every Qt style, also under one that jumps to the
// click point, as Breeze does; the middle button does nothing. A new position repaints no less than the
// whole bar would.

// Mouse input goes through the window system, as on a desktop.
#define QTEST_QPA_MOUSE_HANDLING

#include "LayerProbe.h"
#include "tests/support/SliderThumb.h"
#include "tests/support/TintomatTestSupport.h"
#include "platform/controls/TTrackBar.h"

#include <QApplication>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleFactory>
#include <QTest>

namespace {

// Moves the thumb to the click point with the left button, and pages only
// with the middle one.
class JumpingStyle : public QProxyStyle {
public:
    JumpingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        if (hint == SH_Slider_PageSetButtons)
            return Qt::MiddleButton;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* styleNamed(const QString& name)
{
    if (name == QLatin1String("jumping"))
        return new JumpingStyle;
    return QStyleFactory::create(name);
}

} // namespace

class TestTrackBarStyles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TintomatTestSupport::startApplication(); }

    void clickBesideTheThumbStepsByThePageSize_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("offset"); // from the thumb's edge, in pixels
        QTest::addColumn<int>("stored");

        for (const QString& style : {QStringLiteral("Fusion"), QStringLiteral("jumping")}) {
            const QByteArray utf8 = style.toUtf8();
            const char* name = utf8.constData();
            QTest::addRow("%s: right of the thumb pages up", name) << style << Qt::LeftButton << 30 << 110;
            QTest::addRow("%s: left of the thumb pages down", name) << style << Qt::LeftButton << -30 << 90;
            // Fusion would jump to the point, the jumping style page.
            QTest::addRow("%s: the middle button does nothing", name) << style << Qt::MiddleButton << 60 << 100;
        }
    }

    void clickBesideTheThumbStepsByThePageSize()
    {
        QFETCH(QString, style);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, offset);
        QFETCH(int, stored);
        QApplication::setStyle(styleNamed(style));
        auto form = TintomatTestSupport::newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
        auto& bar = dynamic_cast<TTrackBar&>(*form->FindComponent("scrRed"));
        Application->Dispatch([&] { bar.SetPosition(100); });
        auto* slider = qobject_cast<QSlider*>(LayerProbe::widget(bar));
        const QRect thumb = thumbOf(*slider);
        const QPoint at(offset > 0 ? thumb.right() + offset : thumb.left() + offset, thumb.center().y());
        QVERIFY(slider->rect().contains(at));
        QStringList reports;
        bar.OnChange = [&](TObject*) { reports << QString::number(bar.Position()); };

        QTest::mouseClick(slider, button, {}, at);

        QCOMPARE(bar.Position(), stored);
        // A step reports at the press and once more at the release.
        QCOMPARE(reports, QStringList(stored == 100 ? 0 : 2, QString::number(stored)));
    }

    void heldBesideTheThumbStepsUntilTheThumbIsThere()
    {
        QApplication::setStyle(new JumpingStyle);
        auto form = TintomatTestSupport::newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
        auto& bar = dynamic_cast<TTrackBar&>(*form->FindComponent("scrRed"));
        auto* slider = qobject_cast<QSlider*>(LayerProbe::widget(bar));
        const QPoint at(slider->width() / 2, thumbOf(*slider).center().y());

        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        QTRY_VERIFY(thumbOf(*slider).contains(at));
        const int reached = bar.Position();
        QTest::qWait(300);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);

        QCOMPARE(bar.Position(), reached);
        QVERIFY2(reached > 10 && reached < 255 && reached % 10 == 0, qPrintable(QString::number(reached)));
    }

    void aNewPositionShowsAsTheWholeBarRepainted_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Where the thumb was drawn in between, without tracking; -1: tracking.
        QTest::addColumn<int>("untracked");

        for (const QString& style : {QStringLiteral("Fusion"), QStringLiteral("Windows")}) {
            QTest::addRow("%s: a step at the left end", qPrintable(style)) << style << 0 << 9 << -1;
            QTest::addRow("%s: a step back to it", qPrintable(style)) << style << 9 << 0 << -1;
            QTest::addRow("%s: end to end", qPrintable(style)) << style << 255 << 0 << -1;
            QTest::addRow("%s: one step in the middle", qPrintable(style)) << style << 128 << 129 << -1;
            QTest::addRow("%s: a value after a thumb moved without tracking", qPrintable(style))
                << style << 0 << 50 << 200;
        }
    }

    void aNewPositionShowsAsTheWholeBarRepainted()
    {
        QFETCH(QString, style);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, untracked);
        QApplication::setStyle(styleNamed(style));
        auto form = TintomatTestSupport::newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(LayerProbe::widget(*form)));
        auto& bar = dynamic_cast<TTrackBar&>(*form->FindComponent("scrRed"));
        auto* slider = qobject_cast<QSlider*>(LayerProbe::widget(bar));
        Application->Dispatch([&] { bar.SetPosition(from); });
        QTest::qWait(20);
        if (untracked >= 0) {
            slider->setTracking(false);
            slider->setSliderPosition(untracked);
            QTest::qWait(20);
        }

        Application->Dispatch([&] { bar.SetPosition(to); });
        QTest::qWait(20);
        const QImage shown = LayerProbe::onScreen(bar);
        slider->repaint();

        QCOMPARE(shown, LayerProbe::onScreen(bar));
    }
};

QTEST_MAIN(TestTrackBarStyles)
#include "tst_track_bar_styles.moc"
