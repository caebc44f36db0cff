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

#include "ui/MainWindowLayout.h"

#include <array>
#include <vector>

namespace {

constexpr int kGradientSteps = 128;

enum class Kind { Label, Image, GradientBar, Panel, GroupBox, Edit, ToolButton, UpDown, Slider };

struct Row {
    Kind kind;
    int parent;  // index of an earlier row, or -1 for the window itself
    int left, top, width, height;
    const char* text;
    int setting;  // MaxLength of an edit, channel of a gradient bar
};

constexpr Kind bareKind(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Label:
        return Kind::Label;
    case ObjectKind::Image:
        return Kind::Image;
    case ObjectKind::PaintBox:
        return Kind::GradientBar;
    case ObjectKind::Panel:
        return Kind::Panel;
    case ObjectKind::GroupBox:
        return Kind::GroupBox;
    case ObjectKind::Edit:
        return Kind::Edit;
    case ObjectKind::SpeedButton:
        return Kind::ToolButton;
    case ObjectKind::UpDown:
        return Kind::UpDown;
    default:
        return Kind::Slider;
    }
}

constexpr std::size_t kControls = controlCount(kMainWindowLayout);

// Tintomat's controls in creation order, read from its layout table when
// this program is compiled, so that nothing of Tintomat's is linked in.
// A gradient bar's channel is its tag less one.
constexpr std::array<Row, kControls> bareRows()
{
    std::array<Row, kControls> rows{};
    std::array<const char*, kControls> names{};
    std::size_t next = 0;
    for (const LayoutRow& row : kMainWindowLayout) {
        if (!isControl(row.kind()))
            continue;
        int parent = -1;
        for (std::size_t i = 0; row.parent && i < next; ++i)
            if (sameName(names[i], row.parent))
                parent = static_cast<int>(i);
        const int setting = row.kind() == ObjectKind::PaintBox ? row.settings.tag - 1 : row.settings.maxLength;
        names[next] = row.name;
        rows[next++] = {bareKind(row.kind()), parent, row.left, row.top, row.width, row.height, row.text, setting};
    }
    return rows;
}

constexpr auto kRows = bareRows();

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
