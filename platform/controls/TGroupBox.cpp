/*
 * Shows a captioned frame through a Qt group box, whose title is the only copy of the caption and
 * also the key handed to the picture-painting base.
 */
#include "TGroupBox.h"

#include "NativeControl.h"
#include "PaintsFromPicture.h"

#include <QGroupBox>

namespace {

class NativeGroupBox : public PaintsFromPicture<QGroupBox> {
protected:
    QString pictureKey() const override { return title(); }
};

} // namespace

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, makeNative(new NativeGroupBox))
{
    // Keeps the focus off the frame itself.
    native().widget->setFocusPolicy(Qt::NoFocus);
}

String TGroupBox::Caption() const { return widgetOf<QGroupBox>(*this)->title().toStdString(); }

void TGroupBox::SetCaption(const String& caption)
{
    widgetOf<QGroupBox>(*this)->setTitle(QString::fromStdString(caption));
}
