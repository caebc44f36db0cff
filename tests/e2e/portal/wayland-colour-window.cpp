// A full-screen window of one colour, a native client of the Wayland
// compositor it runs on, for the screen picker to pick from:
//   wayland-colour-window RRGGBB [--animate] [--screen N]
// With --animate it redraws every frame, switching between the colour and
// the colour with its blue one step up, so that the compositor sends a new
// frame to every screen cast each time it refreshes. --screen puts it on
// the Nth monitor, counted from 0, instead of the first.

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

class ColourWindow : public QRasterWindow {
public:
    ColourWindow(QColor colour, bool animate) : colour_(colour), animate_(animate)
    {
        if (animate) {
            // Faster than the monitor refreshes, so every refresh has news.
            connect(&ticker_, &QTimer::timeout, this, [this] { update(); });
            ticker_.start(8);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QColor shown = colour_;
        if (animate_ && (frame_++ % 2))
            shown.setBlue((colour_.blue() + 1) % 256);
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), shown);
    }

private:
    QColor colour_;
    bool animate_;
    unsigned frame_ = 0;
    QTimer ticker_;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QColor colour(QLatin1Char('#') + arguments.value(1));
    if (!colour.isValid()) {
        std::fprintf(stderr, "usage: wayland-colour-window RRGGBB [--animate] [--screen N]\n");
        return 2;
    }
    ColourWindow window(colour, arguments.contains(QStringLiteral("--animate")));
    window.setTitle(QStringLiteral("colour"));
    const qsizetype screenAt = arguments.indexOf(QStringLiteral("--screen"));
    if (screenAt > 0) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        const int screen = arguments.value(screenAt + 1).toInt();
        if (screen < 0 || screen >= screens.size()) {
            std::fprintf(stderr, "wayland-colour-window: no screen %d\n", screen);
            return 2;
        }
        window.setScreen(screens[screen]);
        window.setGeometry(screens[screen]->geometry());
    }
    window.showFullScreen();
    return QGuiApplication::exec();
}
