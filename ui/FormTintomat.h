#pragma once

#include "platform/controls/TBitmap.h"
#include "platform/controls/TColorDialog.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TGroupBox.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TPaintBox.h"
#include "platform/controls/TPanel.h"
#include "platform/controls/TSpeedButton.h"
#include "platform/controls/TTimer.h"
#include "platform/controls/TTrackBar.h"
#include "platform/controls/TUpDown.h"
#include "platform/controls/TXPManifest.h"

// The main window. Its objects are built from the layout table
// (MainWindowLayout.h) before the constructor's own code runs. The colour
// lives only in the positions of the three track bars; every handler reads
// the controls afresh.
// Which gradient bars to paint. Each bar's Tag in the layout table holds
// its own; any other value paints none.
enum class GradientBars { All = 0, Red = 1, Green = 2, Blue = 3 };

class TFormTintomat : public TForm {
public:
    explicit TFormTintomat(TComponent* owner);
    ~TFormTintomat() override;

    String ClassName() const override { return "TFormTintomat"; }

    // The window's objects. The layout table names each one's own name
    // beside its member and builds the object into it.
    TLabel* previewLabel = nullptr;
    TPanel* preview = nullptr;
    TLabel* redBarLabel = nullptr;
    TLabel* greenBarLabel = nullptr;
    TLabel* blueBarLabel = nullptr;
    TGroupBox* decimalGroup = nullptr;
    TLabel* decimalRedLabel = nullptr;
    TLabel* decimalGreenLabel = nullptr;
    TLabel* decimalBlueLabel = nullptr;
    TEdit* decimalRed = nullptr;
    TEdit* decimalGreen = nullptr;
    TEdit* decimalBlue = nullptr;
    TGroupBox* htmlGroup = nullptr;
    TEdit* htmlField = nullptr;
    TUpDown* stepper = nullptr;
    TGroupBox* hexGroup = nullptr;
    TLabel* hexRedLabel = nullptr;
    TLabel* hexGreenLabel = nullptr;
    TLabel* hexBlueLabel = nullptr;
    TEdit* hexRed = nullptr;
    TEdit* hexGreen = nullptr;
    TEdit* hexBlue = nullptr;
    TImage* spectrum = nullptr;
    TGroupBox* tcolorGroup = nullptr;
    TEdit* tcolorField = nullptr;
    TImage* webPalette = nullptr;
    TLabel* webPaletteLabel = nullptr;
    TColorDialog* colourDialog = nullptr;
    TImage* colourWheel = nullptr;
    TTrackBar* redTrackBar = nullptr;
    TTrackBar* greenTrackBar = nullptr;
    TTrackBar* blueTrackBar = nullptr;
    TSpeedButton* copyHtmlButton = nullptr;
    TSpeedButton* copyTColorButton = nullptr;
    TTimer* pickerTimer = nullptr;
    TPaintBox* redGradient = nullptr;
    TPaintBox* greenGradient = nullptr;
    TPaintBox* blueGradient = nullptr;
    TGroupBox* pickerGroup = nullptr;
    TSpeedButton* pickerButton = nullptr;
    TPanel* magnifierFrame = nullptr;
    TImage* magnifier = nullptr;
    TXPManifest* manifest = nullptr;

    // The event handlers. One handler serves the three channels' objects
    // alike and tells them apart by the sender.
    void trackBarChange(TObject* Sender);
    void decimalFieldChange(TObject* Sender);
    void decimalFieldKeyPress(TObject* Sender, char& Key);
    void pictureMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void pictureMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void pictureMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void hexFieldKeyPress(TObject* Sender, char& Key);
    void hexFieldChange(TObject* Sender);
    void stepperChanging(TObject* Sender, bool& AllowChange, short NewValue, TUpDownDirection Direction);
    void previewDoubleClick(TObject* Sender);
    void copyTColorClick(TObject* Sender);
    void copyHtmlClick(TObject* Sender);
    void gradientBarPaint(TObject* Sender);
    void pickerTimerTick(TObject* Sender);
    void pickerButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void pickerButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // Paints one gradient bar or all three.
    void paintGradientBars(GradientBars bars);

    bool pictureButtonHeld() const { return pictureButtonDown; }

private:
    // Writes a colour's channels into the decimal fields, red, green and
    // blue in that order, each as decimal text; each write that changes a
    // field runs the whole update before the next.
    void writeDecimalFields(TColor colour);

    // One channel's share of the colour handlers.
    void showChannel(const TTrackBar& bar, TEdit& decimalField, TEdit& hexField);
    void takeDecimalField(TEdit& field, TTrackBar& bar);
    void takeHexField(TEdit& field, TTrackBar& bar);
    void showColour();
    // Tells a screen reader the colour in words, once it has changed.
    void tellColour(const String& spoken);
    // Copies a field's selection and says what it copied.
    void copySelection(TEdit& field, const String& fieldName);

    void registerPickingCursor();
    // Ends picking: no more ticks, the default cursor, the screen no
    // longer read.
    void stopPicking();
    void paintWebPalette();
    // The second half of a picker tick, once the screen's pixels around the
    // hot spot are in: the sampled pixel into the fields, the square into
    // the magnifier.
    void sampleScreen(TPoint hotSpot);

    // True from a press on one of the four pictures until a release is
    // reported by one of them.
    bool pictureButtonDown = false;
    // Picker ticks in a row, since the press or the last pixels, that have
    // got no pixels (so far).
    int ticksWithoutPixels = 0;
};

extern TFormTintomat* FormTintomat;
