/*
 * Wraps a QLineEdit as an edit control whose typed characters pass through OnKeyPress before they
 * reach the text. Keys and input method commits are turned into single bytes, shown to the handler
 * by KeyPress, and then kept, replaced or dropped by what comes back. The text lives in the Qt
 * widget alone. Each change of it leads to Change: the user's edits by way of textChanged and
 * Dispatch, SetText by a direct call with the signal blocked.
 */
#include "TEdit.h"

#include "TApplication.h"
#include "private/NativeControl.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// A character as the key filter sees it: one byte, and every character
// beyond 7-bit ASCII as a byte of 128 or more.
char filterByteOf(QChar character)
{
    // U+00E9 becomes 0xE9, and U+20AC becomes 0x80 | 0x2C = 0xAC. Different characters can share a
    // byte, so the result serves for filtering and cannot be turned back into the character.
    const char16_t code = character.unicode();
    return code < 0x80 ? static_cast<char>(code) : static_cast<char>(0x80 | (code & 0x7F));
}

// Ctrl with a letter types that letter's control character (Ctrl+C is 3),
// whatever text the window system attached to the key, so that the key
// filters see the shortcuts the same way everywhere.
bool typesControlCharacter(const QKeyEvent& event)
{
    return (event.modifiers() & Qt::ControlModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z;
}

char typedByteOf(const QKeyEvent& event)
{
    if (typesControlCharacter(event))
        return static_cast<char>(event.key() - Qt::Key_A + 1);
    // The text must not be empty here; keyPressEvent makes sure of it by turning away
    // typesNoCharacter events first.
    return filterByteOf(event.text().front());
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
        // Ctrl with a letter can arrive with empty text and still counts as typing, or the filter
        // would miss it.
        return event.text().isEmpty() && !typesControlCharacter(event);
    }
}

// The handlers read and write short texts many times per update, nearly all
// of them ASCII; those convert and compare without a temporary, so that a
// read or an equal write allocates nothing.
bool isAscii(const String& text)
{
    return std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

String bytesOf(const QString& text)
{
    String bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar character : text) {
        // The first character beyond ASCII abandons the bytes gathered so far and converts the
        // whole text to UTF-8 instead.
        if (character.unicode() >= 0x80)
            return text.toStdString();
        bytes.push_back(static_cast<char>(character.unicode()));
    }
    return bytes;
}

bool holdsText(const QLineEdit& edit, const String& text)
{
    if (isAscii(text))
        return edit.text() == QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
    return edit.text() == QString::fromStdString(text);
}

class NativeEdit : public QLineEdit {
public:
    NativeEdit()
    {
        // The owner is looked up when the signal fires, as the widget is built before the TEdit
        // that wraps it.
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
        if (typed.size() == 1 || typesControlCharacter(*event)) {
            const char key = typedByteOf(*event);
            const char taken = owner()->KeyPress(key);
            // An unchanged key goes to Qt as the original event, so Ctrl+C still copies and a
            // character beyond ASCII keeps its full code. A replacement is inserted as the
            // character with that byte's code, 0xE9 as U+00E9, and '\0' inserts nothing.
            if (taken == key)
                QLineEdit::keyPressEvent(event);
            else if (taken != '\0')
                insert(QString(QChar(static_cast<unsigned char>(taken))));
            event->accept();
            return;
        }
        // One key can deliver several UTF-16 units, such as a surrogate pair; the handler then
        // sees each unit separately.
        insert(filtered(typed));
        event->accept();
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        // An empty commit only updates the text still being composed, which the handler does not
        // see until it is committed.
        if (!owner()->OnKeyPress || event->commitString().isEmpty()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        // The event is rebuilt with the filtered commit, keeping the composing text, its
        // attributes and the range to be replaced.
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

String TEdit::Text() const { return bytesOf(widgetOf<QLineEdit>(*this)->text()); }

void TEdit::SetText(const String& text)
{
    auto* edit = widgetOf<QLineEdit>(*this);
    // Setting the text it already holds ends here, so a handler that writes the same text back
    // does not set off Change again.
    if (holdsText(*edit, text))
        return;
    {
        // Without the blocker, textChanged would run Change a second time.
        const QSignalBlocker quiet(edit);
        edit->setText(QString::fromStdString(text));
    }
    Change();
}

int TEdit::MaxLength() const { return widgetOf<QLineEdit>(*this)->maxLength(); }
void TEdit::SetMaxLength(int length) { widgetOf<QLineEdit>(*this)->setMaxLength(length); }

int TEdit::SelStart() const
{
    auto* edit = widgetOf<QLineEdit>(*this);
    // Qt reports a selection start of -1 when nothing is selected, so the cursor position stands
    // in.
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
        // Copied out only after the handler has returned, so what it wrote to typed before
        // throwing is not taken over.
        taken = typed;
    });
    return taken;
}
