#pragma once

#include "TControl.h"

// A single-line text field.
// Writing a different text replaces it and runs OnChange before the write
// returns; writing an equal text does nothing. Every character the user
// types passes OnKeyPress first, which may drop it by replacing it with the
// null character; the keys that type no character do not.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);

    String ClassName() const override { return "TEdit"; }

    String Text() const;
    void SetText(const String& text);

    // Bounds what the user types or pastes.
    int MaxLength() const;
    void SetMaxLength(int length);

    int SelStart() const;
    int SelLength() const;
    String SelText() const;
    void SetSelection(int start, int length);
    void SelectAll();

    // Puts the selected text on the clipboard as plain text; with nothing
    // selected the clipboard keeps what it held.
    void CopyToClipboard();

    TNotifyEvent OnChange;
    TKeyPressEvent OnKeyPress;

    // Called by the layer when the text changed.
    void Change();
    // Called by the layer for a typed character; returns the character to
    // take, or the null character to drop it.
    char KeyPress(char key);
};
