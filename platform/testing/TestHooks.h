#pragma once

#include "platform/runtime/MessageBox.h"

#include <functional>

class TColorDialog;
class TControl;

// Where the tests stand in for the user and the system. The program never
// calls these; only tests include this header.
namespace TestHooks {

// Answers every message box in place of the user; nullptr restores the real
// box.
void SetMessageBoxHook(std::function<void(const MessageBoxRequest&)> hook);

// Answers TColorDialog::Execute in place of the user; nullptr restores the
// real dialog.
using ColorDialogExecuteHook = std::function<bool(TColorDialog&)>;
void SetColorDialogExecuteHook(ColorDialogExecuteHook hook);

// Hears each new description a control announces to a screen reader, as the
// layer hands it to Qt's accessibility bridge, which Qt's offscreen platform
// lacks; nullptr stops listening.
using AnnouncementHook = std::function<void(TControl&, const String&)>;
void SetAnnouncementHook(AnnouncementHook hook);

// Hears each text a window's notice hands to a screen reader, once the
// user's action has settled; nullptr stops listening.
using SpokenNoticeHook = std::function<void(const String&)>;
void SetSpokenNoticeHook(SpokenNoticeHook hook);

// Makes every later timer start fail as if the system had no timer left.
void SimulateNoTimersLeft(bool exhausted);

} // namespace TestHooks
