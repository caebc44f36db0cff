// The baseline for the start-up benchmark: a plain Qt Widgets window with the
// same kinds and number of widgets, at the same places, as Tintomat's main
// window, and nothing of Tintomat's own. Tintomat's start-up time and memory
// are measured against what Qt itself costs for this window.

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QWidget>

#include <vector>

namespace {

constexpr int kClientWidth = 639;
constexpr int kClientHeight = 320;
constexpr int kGradientSteps = 128;

enum class Kind { Label, Image, GradientBar, Panel, GroupBox, Edit, ToolButton, UpDown, Slider };

struct Row {
    Kind kind;
    int parent;  // index of an earlier row, or -1 for the window itself
    int left, top, width, height;
    const char* text;
    int setting;  // MaxLength of an edit, channel of a gradient bar
};

// One row per control, in creation order.
const std::vector<Row> kRows = {
    {Kind::Label, -1, 2, 2, 48, 13, "Vorschau:", 0},
    {Kind::Label, -1, 10, 62, 17, 13, "Rot", 0},
    {Kind::Label, -1, 2, 86, 23, 13, "Grün", 0},
    {Kind::Label, -1, 4, 108, 21, 13, "Blau", 0},
    {Kind::Image, -1, 202, 4, 222, 155, "", 0},
    {Kind::Image, -1, 202, 206, 360, 60, "", 0},
    {Kind::Label, -1, 202, 192, 56, 13, "Webfarben:", 0},
    {Kind::Image, -1, 428, 4, 202, 201, "", 0},
    {Kind::GradientBar, -1, 34, 72, 128, 5, "", 0},
    {Kind::GradientBar, -1, 34, 94, 128, 5, "", 1},
    {Kind::GradientBar, -1, 34, 116, 128, 5, "", 2},
    {Kind::Panel, -1, 4, 16, 191, 39, "", 0},
    {Kind::GroupBox, -1, 8, 228, 75, 87, "RGB", 0},  // row 12
    {Kind::Label, 12, 14, 20, 20, 13, "Rot:", 0},
    {Kind::Label, 12, 8, 42, 26, 13, "Grün:", 0},
    {Kind::Label, 12, 10, 64, 24, 13, "Blau:", 0},
    {Kind::Edit, 12, 36, 16, 33, 21, "0", 3},
    {Kind::Edit, 12, 36, 38, 33, 21, "0", 3},
    {Kind::Edit, 12, 36, 60, 33, 21, "0", 3},
    {Kind::GroupBox, -1, 202, 272, 91, 43, "HTML-Color", 0},  // row 19
    {Kind::ToolButton, 19, 64, 16, 23, 22, "", 0},
    {Kind::Edit, 19, 6, 16, 55, 21, "#000000", 7},
    {Kind::UpDown, -1, 168, 60, 27, 63, "", 0},
    {Kind::GroupBox, -1, 86, 228, 75, 87, "RGB Hex", 0},  // row 23
    {Kind::Label, 23, 14, 20, 20, 13, "Rot:", 0},
    {Kind::Label, 23, 8, 42, 26, 13, "Grün:", 0},
    {Kind::Label, 23, 10, 64, 24, 13, "Blau:", 0},
    {Kind::Edit, 23, 36, 16, 33, 21, "0", 2},
    {Kind::Edit, 23, 36, 38, 33, 21, "0", 2},
    {Kind::Edit, 23, 36, 60, 33, 21, "0", 2},
    {Kind::GroupBox, -1, 294, 272, 91, 43, "TColor", 0},  // row 30
    {Kind::ToolButton, 30, 64, 16, 23, 22, "", 0},
    {Kind::Edit, 30, 6, 16, 57, 21, "0", 8},
    {Kind::Slider, -1, 26, 58, 143, 13, "", 0},
    {Kind::Slider, -1, 26, 80, 143, 13, "", 0},
    {Kind::Slider, -1, 26, 102, 143, 13, "", 0},
    {Kind::GroupBox, -1, 8, 128, 185, 97, "Farben Picker", 0},  // row 36
    {Kind::ToolButton, 36, 36, 32, 32, 32, "", 0},
    {Kind::Panel, 36, 98, 10, 81, 81, "", 0},  // row 38
    {Kind::Image, 38, 1, 1, 80, 80, "", 0},
};

// A ramp of one channel from 0 in steps of 2 over black, every row alike,
// as Tintomat draws its gradient bars at start.
class GradientBar : public QWidget {
public:
    GradientBar(int channel, QWidget* parent) : QWidget(parent), channel_(channel) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int i = 0; i < kGradientSteps; ++i) {
            int rgb[3] = {0, 0, 0};
            rgb[channel_] = 2 * i;
            painter.setPen(QColor(rgb[0], rgb[1], rgb[2]));
            painter.drawLine(i, 0, i, height() - 1);
        }
    }

private:
    int channel_;
};

QPixmap filledPixmap(int width, int height, QColor colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

QWidget* makeUpDown(QWidget* parent, int width, int height)
{
    auto* upDown = new QWidget(parent);
    auto* left = new QToolButton(upDown);
    auto* right = new QToolButton(upDown);
    left->setArrowType(Qt::LeftArrow);
    right->setArrowType(Qt::RightArrow);
    left->setGeometry(0, 0, width / 2, height);
    right->setGeometry(width / 2, 0, width - width / 2, height);
    return upDown;
}

QWidget* makeWidget(const Row& row, QWidget* parent)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case Kind::Label:
        return new QLabel(text, parent);
    case Kind::Image: {
        auto* image = new QLabel(parent);
        image->setPixmap(filledPixmap(row.width, row.height, Qt::darkCyan));
        return image;
    }
    case Kind::GradientBar:
        return new GradientBar(row.setting, parent);
    case Kind::Panel: {
        auto* panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(1);
        panel->setAutoFillBackground(true);
        return panel;
    }
    case Kind::GroupBox:
        return new QGroupBox(text, parent);
    case Kind::Edit: {
        auto* edit = new QLineEdit(text, parent);
        edit->setMaxLength(row.setting);
        return edit;
    }
    case Kind::ToolButton: {
        auto* button = new QToolButton(parent);
        button->setAutoRaise(true);
        button->setIcon(QIcon(filledPixmap(16, 16, Qt::darkGray)));
        return button;
    }
    case Kind::UpDown:
        return makeUpDown(parent, row.width, row.height);
    case Kind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(0, 255);
        return slider;
    }
    }
    return nullptr;
}

void buildControls(QWidget* window)
{
    std::vector<QWidget*> built;
    built.reserve(kRows.size());
    for (const Row& row : kRows) {
        QWidget* parent = row.parent < 0 ? window : built[row.parent];
        QWidget* widget = makeWidget(row, parent);
        widget->setGeometry(row.left, row.top, row.width, row.height);
        built.push_back(widget);
    }
}

// Without a window manager nobody else places the window, so it centres
// itself on the screen, as Tintomat does.
void centre(QWidget* window)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window->move((screen.width() - kClientWidth) / 2, (screen.height() - kClientHeight) / 2);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tintomat"));
    window.setFont(QFont(QStringLiteral("Sans Serif"), 8));
    window.setFixedSize(kClientWidth, kClientHeight);
    buildControls(&window);
    centre(&window);
    window.show();
    return app.exec();
}
