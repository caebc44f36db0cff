#include "tests/support/TintomatTestSupport.h"

#include <QtTest>

// The error box as the handler boundary shows it.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TintomatTestSupport::startApplication(); }

    // The screen picker's timer goes on ticking while the box's modal loop
    // runs; a tick that fails again must not open a second box on top.
    void task_errorWhileTheBoxIsOpenStacksNoSecondBox()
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
};

QTEST_MAIN(ErrorBoxTest)
#include "tst_error_box.moc"
