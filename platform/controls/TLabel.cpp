/*
 * Holds the caption in a Qt label and fits the bounds to it. SetCaption stores the text before
 * calling AdjustSize, which measures what the Qt label holds.
 */
#include "TLabel.h"

#include "NativeControl.h"
#include "PaintsFromPicture.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

class NativeLabel : public PaintsFromPicture<QLabel> {
protected:
    QString pictureKey() const override { return text() + QString::number(alignment()); }
};

} // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, makeNative(new NativeLabel))
{
    auto* label = widgetOf<QLabel>(*this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without margins or indent the measured text size is the whole label's size.
    label->setContentsMargins(0, 0, 0, 0);
    label->setIndent(0);
    label->setMargin(0);
}

String TLabel::Caption() const { return widgetOf<QLabel>(*this)->text().toStdString(); }

void TLabel::SetCaption(const String& caption)
{
    widgetOf<QLabel>(*this)->setText(QString::fromStdString(caption));
    AdjustSize();
}

void TLabel::AdjustSize()
{
    if (!autoSize_)
        return;
    auto* label = widgetOf<QLabel>(*this);
    const QFontMetrics metrics(label->font());
    const int width = metrics.horizontalAdvance(label->text());
    const int height = metrics.height();
    // Taken from the old bounds: with left 100 and width 50 the right edge is 150, so a text 70
    // wide moves left to 80. Other alignments keep the left edge.
    const int right = Left() + Width();
    const int left = alignment_ == TAlignment::taRightJustify ? right - width : Left();
    SetBounds(left, Top(), width, height);
}

void TLabel::SetLabelFor(TControl* control)
{
    widgetOf<QLabel>(*this)->setBuddy(control ? control->native().widget.data() : nullptr);
}
