#include "Unit_Main.h"

#include "EventWiring.h"
#include "LayoutBuilder.h"
#include "res/Pictures.h"

TFormTintomat* FormTintomat = nullptr;

namespace {

void setWindowIcon(TForm& form)
{
    const Icon icon = windowIcon();
    TBitmap picture;
    picture.LoadFromPixels(icon.image.width, icon.image.height, icon.image.pixels);
    form.SetIcon(picture, icon.mask);
}

template <class Object>
void bind(const TForm& form, Object*& member, const char* name)
{
    member = dynamic_cast<Object*>(form.FindComponent(name));
}

} // namespace

TFormTintomat::TFormTintomat(TComponent* owner) : TForm(owner)
{
    const auto layout = mainWindowLayout();
    buildObjects(*this, layout);
    bindPublishedMembers();
    wireEvents(*this, layout);
    arrangeObjects(*this, layout);
    setWindowIcon(*this);

    registerPickingCursor();
    bMouseDown = false;
    paintWebPalette();
}

TFormTintomat::~TFormTintomat() { destroyComponents(); }

void TFormTintomat::bindPublishedMembers()
{
    bind(*this, Label1, "Label1");
    bind(*this, pnlPreview, "pnlPreview");
    bind(*this, Label2, "Label2");
    bind(*this, Label3, "Label3");
    bind(*this, Label4, "Label4");
    bind(*this, GroupBox1, "GroupBox1");
    bind(*this, Label6, "Label6");
    bind(*this, Label7, "Label7");
    bind(*this, Label8, "Label8");
    bind(*this, edtRed, "edtRed");
    bind(*this, edtGreen, "edtGreen");
    bind(*this, edtBlue, "edtBlue");
    bind(*this, GroupBox2, "GroupBox2");
    bind(*this, edtHTMLColor, "edtHTMLColor");
    bind(*this, UpDownAllColor, "UpDownAllColor");
    bind(*this, GroupBox3, "GroupBox3");
    bind(*this, Label5, "Label5");
    bind(*this, Label9, "Label9");
    bind(*this, Label10, "Label10");
    bind(*this, edtRGBRed, "edtRGBRed");
    bind(*this, edtRGBGreen, "edtRGBGreen");
    bind(*this, edtRGBBlue, "edtRGBBlue");
    bind(*this, ImagePic1, "ImagePic1");
    bind(*this, GroupBox4, "GroupBox4");
    bind(*this, edtTColor, "edtTColor");
    bind(*this, Image1, "Image1");
    bind(*this, Label11, "Label11");
    bind(*this, ColorDialog, "ColorDialog");
    bind(*this, Image2, "Image2");
    bind(*this, scrRed, "scrRed");
    bind(*this, scrGreen, "scrGreen");
    bind(*this, scrBlue, "scrBlue");
    bind(*this, SpeedButton_cpHTML, "SpeedButton_cpHTML");
    bind(*this, SpeedButton_cpTColor, "SpeedButton_cpTColor");
    bind(*this, TimerScreenPicker, "TimerScreenPicker");
    bind(*this, pbhRed, "pbhRed");
    bind(*this, pbhGreen, "pbhGreen");
    bind(*this, pbhBlue, "pbhBlue");
    bind(*this, GroupBox5, "GroupBox5");
    bind(*this, SpeedButton1, "SpeedButton1");
    bind(*this, Panel1, "Panel1");
    bind(*this, Image3, "Image3");
    bind(*this, XPManifest1, "XPManifest1");
}
