#include "TEdit.h"

#include "TApplication.h"
#include "private/NativeControl.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// A character as the key filter sees it: one byte, and every character
// beyond 7-bit ASCII as a byte of 128 or more.
char filterByteOf(QChar character)
{
    const char16_t code = character.unicode();
    return code < 0x80 ? static_cast<char>(code) : static_cast<char>(0x80 | (code & 0x7F));
}

bool typesNoCharacter(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return event.text().isEmpty();
    }
}

class NativeEdit : public QLineEdit {
public:
    NativeEdit()
    {
        connect(this, &QLineEdit::textChanged, this, [this] { Application->Dispatch([this] { owner()->Change(); }); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!owner()->OnKeyPress || typesNoCharacter(*event)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        const QString typed = event->text();
        if (typed.size() == 1) {
            const char key = filterByteOf(typed.front());
            const char taken = owner()->KeyPress(key);
            if (taken == key)
                QLineEdit::keyPressEvent(event);
            else if (taken != '\0')
                insert(QString(QChar(static_cast<unsigned char>(taken))));
            event->accept();
            return;
        }
        insert(filtered(typed));
        event->accept();
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (!owner()->OnKeyPress || event->commitString().isEmpty()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent replaced(event->preeditString(), event->attributes());
        replaced.setCommitString(filtered(event->commitString()), event->replacementStart(),
                                 event->replacementLength());
        QLineEdit::inputMethodEvent(&replaced);
    }

private:
    QString filtered(const QString& typed)
    {
        QString kept;
        for (const QChar character : typed) {
            const char key = filterByteOf(character);
            const char taken = owner()->KeyPress(key);
            if (taken == key)
                kept += character;
            else if (taken != '\0')
                kept += QChar(static_cast<unsigned char>(taken));
        }
        return kept;
    }

    TEdit* owner() const { return static_cast<TEdit*>(controlForWidget(const_cast<NativeEdit*>(this))); }
};

} // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner, makeNative(new NativeEdit))
{
    SetTabStop(true);
}

String TEdit::Text() const { return widgetOf<QLineEdit>(*this)->text().toStdString(); }

void TEdit::SetText(const String& text)
{
    auto* edit = widgetOf<QLineEdit>(*this);
    const QString replacement = QString::fromStdString(text);
    if (replacement == edit->text())
        return;
    {
        const QSignalBlocker quiet(edit);
        edit->setText(replacement);
    }
    Change();
}

int TEdit::MaxLength() const { return widgetOf<QLineEdit>(*this)->maxLength(); }
void TEdit::SetMaxLength(int length) { widgetOf<QLineEdit>(*this)->setMaxLength(length); }

int TEdit::SelStart() const
{
    auto* edit = widgetOf<QLineEdit>(*this);
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

int TEdit::SelLength() const { return widgetOf<QLineEdit>(*this)->selectionLength(); }
String TEdit::SelText() const { return widgetOf<QLineEdit>(*this)->selectedText().toStdString(); }
void TEdit::SetSelection(int start, int length) { widgetOf<QLineEdit>(*this)->setSelection(start, length); }
void TEdit::SelectAll() { widgetOf<QLineEdit>(*this)->selectAll(); }
void TEdit::CopyToClipboard() { widgetOf<QLineEdit>(*this)->copy(); }

void TEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

char TEdit::KeyPress(char key)
{
    // A filter that fails drops the character.
    char taken = '\0';
    Application->Dispatch([&] {
        char typed = key;
        if (OnKeyPress)
            OnKeyPress(this, typed);
        taken = typed;
    });
    return taken;
}
