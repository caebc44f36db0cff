#pragma once

#include "platform/TBitmap.h"
#include "platform/TColorDialog.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TGroupBox.h"
#include "platform/TImage.h"
#include "platform/TLabel.h"
#include "platform/TPaintBox.h"
#include "platform/TPanel.h"
#include "platform/TSpeedButton.h"
#include "platform/TTimer.h"
#include "platform/TTrackBar.h"
#include "platform/TUpDown.h"
#include "platform/TXPManifest.h"

// The main window. Its objects are built from the layout table before the
// constructor's own code runs. The colour lives only in the positions of
// scrRed, scrGreen and scrBlue; every handler reads the controls afresh.
class TFormTintomat : public TForm {
public:
    explicit TFormTintomat(TComponent* owner);
    ~TFormTintomat() override;

    String ClassName() const override { return "TFormTintomat"; }

    // The window's objects, in declaration order.
    TLabel* Label1 = nullptr;
    TPanel* pnlPreview = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TEdit* edtRed = nullptr;
    TEdit* edtGreen = nullptr;
    TEdit* edtBlue = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TEdit* edtHTMLColor = nullptr;
    TUpDown* UpDownAllColor = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    TEdit* edtRGBRed = nullptr;
    TEdit* edtRGBGreen = nullptr;
    TEdit* edtRGBBlue = nullptr;
    TImage* ImagePic1 = nullptr;
    TGroupBox* GroupBox4 = nullptr;
    TEdit* edtTColor = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label11 = nullptr;
    TColorDialog* ColorDialog = nullptr;
    TImage* Image2 = nullptr;
    TTrackBar* scrRed = nullptr;
    TTrackBar* scrGreen = nullptr;
    TTrackBar* scrBlue = nullptr;
    TSpeedButton* SpeedButton_cpHTML = nullptr;
    TSpeedButton* SpeedButton_cpTColor = nullptr;
    TTimer* TimerScreenPicker = nullptr;
    TPaintBox* pbhRed = nullptr;
    TPaintBox* pbhGreen = nullptr;
    TPaintBox* pbhBlue = nullptr;
    TGroupBox* GroupBox5 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TPanel* Panel1 = nullptr;
    TImage* Image3 = nullptr;
    TXPManifest* XPManifest1 = nullptr;

    // The event handlers, in declaration order.
    void scrRedChange(TObject* Sender);
    void edtRedChange(TObject* Sender);
    void edtRedKeyPress(TObject* Sender, char& Key);
    void ImagePic1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImagePic1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImagePic1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void edtRGBRedKeyPress(TObject* Sender, char& Key);
    void edtRGBRedChange(TObject* Sender);
    void UpDownAllColorChangingEx(TObject* Sender, bool& AllowChange, short NewValue, TUpDownDirection Direction);
    void pnlPreviewDblClick(TObject* Sender);
    void SpeedButton_cpTColorClick(TObject* Sender);
    void SpeedButton_cpHTMLClick(TObject* Sender);
    void pbRedPaint(TObject* Sender);
    void TimerScreenPickerTimer(TObject* Sender);
    void SpeedButton1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SpeedButton1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // Paints one gradient bar (1 red, 2 green, 3 blue) or all three (0);
    // any other selector paints nothing.
    void PaintGradientBars(int selector);

    bool MouseDownFlag() const { return bMouseDown; }

private:
    // Writes a colour's channels into edtRed, edtGreen and edtBlue, in that
    // order, each as decimal text; each write that changes a field runs the
    // whole update before the next.
    void writeDecimalFields(TColor colour);

    // One channel's share of the colour handlers.
    void showChannel(const TTrackBar& bar, TEdit& decimalField, TEdit& hexField);
    void takeDecimalField(TEdit& field, TTrackBar& bar);
    void takeHexField(TEdit& field, TTrackBar& bar);
    void showColour();

    void bindPublishedMembers();
    void registerPickingCursor();
    void paintWebPalette();

    // True from a press on one of the four pictures until a release is
    // reported by one of them.
    bool bMouseDown = false;
};

extern TFormTintomat* FormTintomat;
