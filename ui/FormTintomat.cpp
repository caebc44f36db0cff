#include "FormTintomat.h"

#include "LayoutBuilder.h"
#include "MainWindowLayout.h"
#include "PictureBitmap.h"
#include "platform/runtime/TScreen.h"
#include "res/Pictures.h"

TFormTintomat* FormTintomat = nullptr;

namespace {

void setWindowIcon(TForm& form)
{
    const Icon icon = windowIcon();
    TBitmap picture;
    loadPicture(picture, icon.image);
    form.SetIcon(picture, icon.mask);
}

} // namespace

TFormTintomat::TFormTintomat(TComponent* owner) : TForm(owner)
{
    const auto layout = mainWindowLayout();
    buildObjects(*this, layout);
    wireEvents(*this, layout);
    arrangeObjects(*this, layout);
    setWindowIcon(*this);

    registerPickingCursor();
    pictureButtonDown = false;
    paintWebPalette();
}

TFormTintomat::~TFormTintomat()
{
    // Pixels of a picker tick still on their way must not reach a window
    // that is gone.
    if (pickerTimer && pickerTimer->Enabled())
        Screen->StopReading();
    destroyComponents();
}
