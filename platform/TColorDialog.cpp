/*
 * Answers Execute from one hook that all dialogs in the process share; with no hook set, Execute
 * returns false, as if cancelled.
 */
#include "TColorDialog.h"

namespace {
TColorDialog::ExecuteHook& executeHook()
{
    static TColorDialog::ExecuteHook hook;
    return hook;
}
} // namespace

TColorDialog::TColorDialog(TComponent* owner) : TComponent(owner) {}

void TColorDialog::SetExecuteHook(ExecuteHook hook) { executeHook() = std::move(hook); }

bool TColorDialog::Execute()
{
    if (executeHook())
        return executeHook()(*this);
    return false;
}
