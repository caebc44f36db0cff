// Qt's own texts follow the desktop's language, as system dialogs do; the
// program's own texts and its left-to-right layout stay whatever the
// language. Run under a German and under an Arabic locale (see
// CMakeLists.txt): the locale is read once, when the program starts.

#include "LayerProbe.h"
#include "tests/support/NamedControl.h"
#include "tests/support/TintomatTestSupport.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TLabel.h"

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// The texts of the real colour dialog, opened by a double-click on the
// preview: its title and its buttons' texts without their mnemonics.
QStringList shownByTheColourDialog(const TFormTintomat& form)
{
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no colour dialog open");
        shown << dialog->windowTitle();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            shown << button->text().remove(QLatin1Char('&'));
        dialog->reject();
    });
    QTest::mouseDClick(LayerProbe::widget(named<TControl>(form, "pnlPreview")), Qt::LeftButton, {}, QPoint(20, 10));
    return shown;
}

QString firstContextMenuEntry(const TFormTintomat& form)
{
    auto* edit = qobject_cast<QLineEdit*>(LayerProbe::widget(named<TEdit>(form, "edtRed")));
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    return menu->actions().value(0)->text().section(QLatin1Char('\t'), 0, 0);
}

} // namespace

class TestSystemTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TintomatTestSupport::startApplication(); }

    void qtTextsSpeakTheDesktopLanguage()
    {
        auto form = TintomatTestSupport::newWindow();

        const QStringList dialog = shownByTheColourDialog(*form);
        const QString undo = firstContextMenuEntry(*form);

        QVERIFY2(!dialog.isEmpty() && dialog.front() != QStringLiteral("Select Color"), qPrintable(dialog.join('|')));
        QVERIFY2(!dialog.contains(QStringLiteral("Cancel")), qPrintable(dialog.join('|')));
        QVERIFY2(undo != QStringLiteral("&Undo"), qPrintable(undo));
        if (QLocale::system().language() == QLocale::German) {
            QCOMPARE(dialog.front(), QStringLiteral("Farbauswahl"));
            QVERIFY2(dialog.contains(QStringLiteral("Abbrechen")), qPrintable(dialog.join('|')));
            QCOMPARE(undo, QStringLiteral("&Rückgängig"));
        }
    }

    void programTextsStayGerman()
    {
        auto form = TintomatTestSupport::newWindow();
        QCOMPARE(QString::fromStdString(named<TLabel>(*form, "Label3").Caption()), QStringLiteral("Grün"));
        QCOMPARE(LayerProbe::widget(*form)->windowTitle(), QStringLiteral("Tintomat"));

        Application->Dispatch([&] { named<TEdit>(*form, "edtRed").SetText("."); });

        QCOMPARE(TintomatTestSupport::boxTexts(), std::vector<String>{"'.' ist kein gültiger Integerwert."});
    }

    void layoutStaysLeftToRight()
    {
        auto form = TintomatTestSupport::newWindow();
        QWidget* window = LayerProbe::widget(*form);
        QCOMPARE(window->layoutDirection(), Qt::LeftToRight);
        // edtRed at 36 in GroupBox1 at 8: not mirrored.
        QCOMPARE(LayerProbe::widget(named<TEdit>(*form, "edtRed"))->mapTo(window, QPoint(0, 0)).x(), 44);
    }
};

QTEST_MAIN(TestSystemTranslations)
#include "tst_system_translations.moc"
