#include "TColorDialog.h"

#include "TControl.h"
#include "platform/runtime/FocusAfterModal.h"
#include "platform/runtime/ModalDialog.h"
#include "QtColour.h"
#include "platform/testing/TestHooks.h"

#include <QApplication>
#include <QColorDialog>
#include <QScreen>
#include <QSettings>

#include <algorithm>

namespace {

TestHooks::ColorDialogExecuteHook& executeHook()
{
    static TestHooks::ColorDialogExecuteHook hook;
    return hook;
}

// Qt's colour dialog shares its custom colours through the user's settings
// file "QtProject.conf": the first dialog reads them from there, and a dialog
// destroyed after they changed writes all sixteen back, whether they changed
// through setCustomColor, the dialog's own "Add to Custom Colors" button or
// a colour dropped on them. This program reads and writes no settings, so
// Qt's settings are sent below a path that is no directory, where no file
// can be read or made. Nothing else in the program uses QSettings.
void keepSettingsOffDisk()
{
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, nowhere);
}

void putCustomColours(const TColorDialog::CustomColorArray& colours)
{
    for (int i = 0; i < TColorDialog::kCustomColorCount; ++i)
        QColorDialog::setCustomColor(i, qcolorOf(colours[static_cast<std::size_t>(i)]));
}

TColorDialog::CustomColorArray takeCustomColours()
{
    TColorDialog::CustomColorArray colours{};
    for (int i = 0; i < TColorDialog::kCustomColorCount; ++i)
        colours[static_cast<std::size_t>(i)] = tcolorOf(QColorDialog::customColor(i).rgb());
    return colours;
}

QRect monitorOf(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Horizontally centred on the monitor, with a third of the height the dialog
// leaves free above it and two thirds below.
QPoint placeOn(const QRect& monitor, const QSize& dialog)
{
    const int left = (monitor.width() - dialog.width()) / 2;
    const int top = (monitor.height() - dialog.height()) / 3;
    return {monitor.x() + std::max(left, 0), monitor.y() + std::max(top, 0)};
}

// The dialog comes from Qt's widgets rather than from a desktop portal, so
// that it looks and behaves the same on every desktop and shows the custom
// colours.
bool runQtDialog(TColorDialog& owner)
{
    keepSettingsOffDisk();
    const FocusAfterModal focus;
    QWidget* active = focus.activeWindow();
    putCustomColours(owner.CustomColors);

    QColorDialog dialog(qcolorOf(owner.Color), active);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.adjustSize();
    dialog.move(placeOn(monitorOf(active), dialog.size()));
    markModalDialog(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        owner.Color = tcolorOf(dialog.selectedColor().rgb());
        owner.CustomColors = takeCustomColours();
    }
    return accepted;
}

} // namespace

TColorDialog::TColorDialog(TComponent* owner) : TComponent(owner) {}

void TestHooks::SetColorDialogExecuteHook(ColorDialogExecuteHook hook) { executeHook() = std::move(hook); }

bool TColorDialog::Execute()
{
    if (executeHook())
        return executeHook()(*this);
    // The dialog takes the mouse, so a press that opened it drags nothing
    // once it has closed.
    TControl::CancelCapture();
    return runQtDialog(*this);
}
