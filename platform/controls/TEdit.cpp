#include "TEdit.h"

#include "platform/runtime/TApplication.h"
#include "NativeControl.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// A character as the key filter sees it: one byte, and every character
// beyond 7-bit ASCII as a byte of 128 or more.
char filterByteOf(QChar character)
{
    const char16_t code = character.unicode();
    return code < 0x80 ? static_cast<char>(code) : static_cast<char>(0x80 | (code & 0x7F));
}

// Ctrl with a letter types that letter's control character (Ctrl+C is 3),
// whatever text the window system attached to the key, so that the key
// filters see the shortcuts the same way everywhere. Ctrl with Backspace or
// Delete, which Qt would take for deleting a word, types DEL (127) in the
// same way. A key that gives none of these is nullopt.
std::optional<char> controlCharacterOf(const QKeyEvent& event)
{
    if (!(event.modifiers() & Qt::ControlModifier))
        return std::nullopt;
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return static_cast<char>(event.key() - Qt::Key_A + 1);
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return '\x7F';
    return std::nullopt;
}

constexpr char kBackspaceCharacter = 8;

bool typesNoCharacter(const QKeyEvent& event)
{
    if (controlCharacterOf(event))
        return false;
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

// What a field had selected, and where its caret stood, when it lost the
// keyboard focus.
struct KeptSelection {
    int start = 0;
    int length = 0;
    int caret = 0;
};

class NativeEdit : public QLineEdit {
public:
    NativeEdit()
    {
        connect(this, &QLineEdit::textChanged, this, [this] {
            forgetSelection();
            Application->Dispatch([this] { owner()->Change(); });
        });
    }

    // Qt's line edit drops its selection when the focus moves to another
    // control; a field here keeps it, hidden, as the classic edit field
    // does, so that a copy button can still copy it. A rewrite of the text
    // forgets it.
    void forgetSelection() { kept_.reset(); }

    QString selectionText() const
    {
        if (hasSelectedText() || !kept_)
            return selectedText();
        return text().mid(kept_->start, kept_->length);
    }

    int selectionStartOrCaret() const
    {
        if (hasSelectedText())
            return selectionStart();
        return kept_ ? (kept_->length > 0 ? kept_->start : kept_->caret) : cursorPosition();
    }

    int selectionSize() const
    {
        if (hasSelectedText() || !kept_)
            return static_cast<int>(selectedText().size());
        return kept_->length;
    }

    // A selection made while the field has no focus stays hidden as well.
    void select(int start, int length)
    {
        forgetSelection();
        if (!hidingSelection_) {
            setSelection(start, length);
            return;
        }
        const int size = static_cast<int>(text().size());
        const int from = std::clamp(start, 0, size);
        const int to = std::clamp(start + length, 0, size);
        kept_ = KeptSelection{std::min(from, to), std::abs(to - from), to};
    }

    void copySelection()
    {
        const QString selected = selectionText();
        if (!selected.isEmpty())
            QGuiApplication::clipboard()->setText(selected);
    }

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        // Qt keeps the selection itself while the window is inactive or a
        // popup such as the context menu is open.
        const bool dropsSelection =
            event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
        if (dropsSelection)
            kept_ = KeptSelection{hasSelectedText() ? selectionStart() : cursorPosition(),
                                  static_cast<int>(selectedText().size()), cursorPosition()};
        QLineEdit::focusOutEvent(event);
        if (dropsSelection) {
            hidingSelection_ = true;
            // A field without the focus shows its text from the first
            // character, wherever its caret stood.
            setCursorPosition(0);
        }
    }

    void focusInEvent(QFocusEvent* event) override
    {
        const std::optional<KeptSelection> kept = std::exchange(kept_, std::nullopt);
        hidingSelection_ = false;
        // Tab selects the whole text and a click places the caret, as Qt
        // does already; the focus coming back in any other way brings back
        // what was selected.
        const Qt::FocusReason reason = event->reason();
        if (kept && reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
            reason != Qt::MouseFocusReason)
            restore(*kept);
        QLineEdit::focusInEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!owner()->OnKeyPress || typesNoCharacter(*event)) {
            typeKey(*event);
            return;
        }
        const QString typed = event->text();
        const std::optional<char> control = controlCharacterOf(*event);
        if (control || typed.size() == 1) {
            const char key = control ? *control : filterByteOf(typed.front());
            const char taken = owner()->KeyPress(key);
            if (taken == key)
                typeKey(*event);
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
    // The key as the field takes it once it has passed the filter. Ctrl+H
    // types the Backspace character, which deletes as Backspace does; Qt's
    // line edit has no use for it.
    void typeKey(QKeyEvent& event)
    {
        if (event.key() == Qt::Key_H && controlCharacterOf(event) == kBackspaceCharacter) {
            backspace();
            event.accept();
            return;
        }
        QLineEdit::keyPressEvent(&event);
    }

    void restore(const KeptSelection& kept)
    {
        if (kept.length == 0)
            setCursorPosition(kept.caret);
        else if (kept.caret == kept.start)
            setSelection(kept.start + kept.length, -kept.length);
        else
            setSelection(kept.start, kept.length);
    }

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

    std::optional<KeptSelection> kept_;
    // From a loss of the focus that Qt would drop the selection on until
    // the focus comes back.
    bool hidingSelection_ = false;
};

NativeEdit* nativeEditOf(const TEdit& edit) { return widgetOf<NativeEdit>(edit); }

} // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner, makeNative(new NativeEdit))
{
    SetTabStop(true);
}

String TEdit::Text() const { return bytesOf(widgetOf<QLineEdit>(*this)->text()); }

void TEdit::SetText(const String& text)
{
    auto* edit = widgetOf<QLineEdit>(*this);
    if (holdsText(*edit, text))
        return;
    {
        const QSignalBlocker quiet(edit);
        edit->setText(QString::fromStdString(text));
    }
    nativeEditOf(*this)->forgetSelection();
    Change();
}

int TEdit::MaxLength() const { return widgetOf<QLineEdit>(*this)->maxLength(); }
void TEdit::SetMaxLength(int length) { widgetOf<QLineEdit>(*this)->setMaxLength(length); }

int TEdit::SelStart() const { return nativeEditOf(*this)->selectionStartOrCaret(); }
int TEdit::SelLength() const { return nativeEditOf(*this)->selectionSize(); }
String TEdit::SelText() const { return nativeEditOf(*this)->selectionText().toStdString(); }
void TEdit::SetSelection(int start, int length) { nativeEditOf(*this)->select(start, length); }
void TEdit::SelectAll() { SetSelection(0, static_cast<int>(nativeEditOf(*this)->text().size())); }
void TEdit::CopyToClipboard() { nativeEditOf(*this)->copySelection(); }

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
