/*
 * Puts a form on a top-level Qt window. Caption, font and icon go straight to the widget,
 * WindowSystem fixes its size and places it, and SpokenNotice takes the texts to be spoken. The
 * widget exists from construction on, so the setters work before Show. The active control is read
 * only in Show, so a change to it takes effect at the next Show.
 */
#include "TForm.h"

#include "TBitmap.h"
#include "platform/runtime/TScreen.h"
#include "platform/runtime/AccessibleRole.h"
#include "NativeControl.h"
#include "QtColour.h"
#include "platform/runtime/SpokenNotice.h"
#include "platform/capture/WindowSystem.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QWidget>

namespace {

QWidget* newWindow()
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_QuitOnClose);
    window->setAutoFillBackground(true);
    // A screen reader announces a frame with its title when it comes up.
    setAccessibleRole(*window, QAccessible::Window);
    return window;
}

} // namespace

// The base is initialised before notice_, so native() already holds the window here.
TForm::TForm(TComponent* owner)
    : TWinControl(owner, makeNative(newWindow())), notice_(new SpokenNotice(*native().widget))
{
}

// Runs while native_ still exists, since base class members are destroyed after this body.
TForm::~TForm() { destroyComponents(); }

void TForm::SetCaption(const String& caption)
{
    native().widget->setWindowTitle(QString::fromStdString(caption));
}

String TForm::Caption() const { return native().widget->windowTitle().toStdString(); }

void TForm::SetClientSize(int width, int height) { WindowSystem::FixWindowSize(*native().widget, width, height); }

void TForm::SetFont(const std::vector<String>& families, int pixelHeight)
{
    QStringList names;
    for (const String& family : families)
        names << QString::fromStdString(family);
    QFont font;
    font.setFamilies(names);
    font.setPixelSize(pixelHeight);
    font.setStyleStrategy(QFont::PreferDefault);
    native().widget->setFont(font);
}

// Qt gives -1 here while the font is sized in points.
int TForm::FontPixelHeight() const { return native().widget->font().pixelSize(); }

int TForm::TextHeight(const String& text) const
{
    // Like the classic text extent: the font's full line height, whatever
    // the characters.
    (void)text;
    return QFontMetrics(native().widget->font()).height();
}

void TForm::SetIcon(const TBitmap& picture, const std::vector<bool>& transparentMask)
{
    const QImage image = withTransparentMask(qimageOf(picture), transparentMask);
    native().widget->setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

void TForm::SetTabSequence(const std::vector<TWinControl*>& sequence)
{
    // Qt needs the pairs in sequence order: A, B, C links A to B, then B to C. Fewer than two
    // controls link nothing.
    for (std::size_t i = 1; i < sequence.size(); ++i)
        QWidget::setTabOrder(sequence[i - 1]->native().widget, sequence[i]->native().widget);
}

TPoint TForm::DesktopCentre(TRect desktop, int outerWidth, int outerHeight)
{
    const int left = (desktop.Width() - outerWidth) / 2;
    const int top = (desktop.Height() - outerHeight) / 2;
    // The clamp is on the offset: a 2000 pixel window on a 1920 pixel desktop gives -40, so it
    // starts at desktop.Left.
    return {desktop.Left + std::max(left, 0), desktop.Top + std::max(top, 0)};
}

void TForm::Show()
{
    QWidget* window = native().widget;
    WindowSystem::ShowPlaced(*window, [](int outerWidth, int outerHeight) {
        return DesktopCentre(Screen->DesktopRect(), outerWidth, outerHeight);
    });
    window->activateWindow();
    if (activeControl_) {
        QWidget* focus = activeControl_->native().widget;
        focus->setFocus(Qt::ActiveWindowFocusReason);
        // Qt's line edit selects its text by itself on Tab, but not for this focus reason.
        if (auto* edit = qobject_cast<QLineEdit*>(focus))
            edit->selectAll();
    }
}

void TForm::Close() { native().widget->close(); }

void TForm::SetSpokenStatus(const String& status) { notice_->setStatus(QString::fromStdString(status)); }

void TForm::Announce(const String& message) { notice_->say(QString::fromStdString(message)); }
