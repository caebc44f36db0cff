/*
 * Wraps a QGroupBox as a control that takes no keyboard focus itself and keeps its caption in the
 * Qt title alone.
 */
#include "TGroupBox.h"

#include "private/NativeControl.h"

#include <QGroupBox>

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, makeNative(new QGroupBox))
{
    native().widget->setFocusPolicy(Qt::NoFocus);
}

String TGroupBox::Caption() const { return widgetOf<QGroupBox>(*this)->title().toStdString(); }

void TGroupBox::SetCaption(const String& caption)
{
    widgetOf<QGroupBox>(*this)->setTitle(QString::fromStdString(caption));
}
