#include "tests/support/TintomatTestSupport.h"

#include "platform/ErrorTexts.h"

#include <QtTest>

// The error box as the handler boundary shows it.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TintomatTestSupport::startApplication(); }

    // The screen picker's timer goes on ticking while the box's modal loop
    // runs; a tick that fails again must not open a second box on top.
    void errorWhileTheBoxIsOpenStacksNoSecondBox()
    {
        TintomatTestSupport::boxes().clear();
        int nested = 0;
        TestHooks::SetMessageBoxHook([&](const MessageBoxRequest& request) {
            TintomatTestSupport::boxes().push_back(request);
            if (nested++ == 0)
                Application->Dispatch([] { throw EInvalidOperation("Leinwand/Bild erlaubt kein Zeichnen"); });
        });
        Application->Dispatch([] { throw EInvalidOperation("Leinwand/Bild erlaubt kein Zeichnen"); });
        TintomatTestSupport::startApplication();

        QCOMPARE(TintomatTestSupport::boxTexts(), std::vector<String>{"Leinwand/Bild erlaubt kein Zeichnen."});
    }

    void boxesFollowOneAnotherOnceClosed()
    {
        TintomatTestSupport::boxes().clear();
        Application->Dispatch([] { throw EConvertError("'1.' ist kein gültiger Integerwert"); });
        Application->Dispatch([] { throw EConvertError("'1.5' ist kein gültiger Integerwert"); });

        const std::vector<String> expected{"'1.' ist kein gültiger Integerwert.", "'1.5' ist kein gültiger Integerwert."};
        QCOMPARE(TintomatTestSupport::boxTexts(), expected);
    }

    // Names from outside, such as a display's, are cut in the messages:
    // counted in characters, never cut inside one.
    void longNamesAreCutTo64Characters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");

        const QString umlauts = QString(70, QChar(0xFC));
        QTest::newRow("64 characters stay whole") << QString(64, 'x') << QString(64, 'x');
        QTest::newRow("65 become 63 and an ellipsis") << QString(65, 'x') << QString(63, 'x') + QChar(0x2026);
        QTest::newRow("two-byte characters count once") << umlauts.left(64) << umlauts.left(64);
        QTest::newRow("a cut keeps two-byte characters whole") << umlauts << umlauts.left(63) + QChar(0x2026);
    }

    void longNamesAreCutTo64Characters()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(shownName(name.toStdString())), shown);
    }
};

QTEST_MAIN(ErrorBoxTest)
#include "tst_error_box.moc"
