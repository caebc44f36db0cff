// The floor that bench/latency measures Tintomat's typing against: the least
// a Qt Widgets program does for "type a value, see the colour", one line edit
// whose number colours a frame beside it.

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("latency floor"));
    window.setFixedSize(250, 60);
    // The same sizes as Tintomat's decimal field and preview panel; the
    // frame's middle is the pixel bench/latency watches.
    auto* field = new QLineEdit(QStringLiteral("0"), &window);
    field->setGeometry(4, 16, 33, 21);
    field->setMaxLength(3);
    auto* frame = new QFrame(&window);
    frame->setGeometry(50, 16, 191, 39);
    frame->setAutoFillBackground(true);

    const auto showRed = [frame](const QString& text) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, QColor(qBound(0, text.toInt(), 255), 0, 0));
        frame->setPalette(palette);
    };
    showRed(field->text());
    QObject::connect(field, &QLineEdit::textChanged, frame, showRed);

    window.move(0, 0);
    window.show();
    field->setFocus();
    return application.exec();
}
