// Pastes arbitrary text into one of the six channel fields of a real main
// window, on the offscreen platform, and holds what follows against the
// reference reading of the channel rules: either the channel takes the value
// and every display agrees with the three track bars, or exactly one error
// box shows the conversion's message and nothing else changes.
//
// An input is one byte choosing the field, three bytes of the colour the
// window shows before the paste, and the pasted text.

#include "ReferenceChannelField.h"

#include "app/ErrorBox.h"
#include "platform/testing/TestHooks.h"
#include "platform/runtime/MessageBox.h"
#include "platform/runtime/TApplication.h"
#include "ui/FormTintomat.h"

#include <QApplication>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using reference::FieldKind;

constexpr const char* kTitle = "Tintomat";
constexpr std::size_t kHeaderSize = 4;
constexpr int kChannels = 3;

struct ChannelField {
    const char* name;
    TEdit* TFormTintomat::*field;
    FieldKind kind;
    int channel; // 0 red, 1 green, 2 blue
};

// In the order of WindowState::texts.
constexpr std::array<ChannelField, 6> kChannelFields = {{
    {"edtRed", &TFormTintomat::decimalRed, FieldKind::Decimal, 0},
    {"edtGreen", &TFormTintomat::decimalGreen, FieldKind::Decimal, 1},
    {"edtBlue", &TFormTintomat::decimalBlue, FieldKind::Decimal, 2},
    {"edtRGBRed", &TFormTintomat::hexRed, FieldKind::Hexadecimal, 0},
    {"edtRGBGreen", &TFormTintomat::hexGreen, FieldKind::Hexadecimal, 1},
    {"edtRGBBlue", &TFormTintomat::hexBlue, FieldKind::Hexadecimal, 2},
}};
constexpr std::size_t kHtmlText = 6;
constexpr std::size_t kTColorText = 7;
constexpr std::size_t decimalTextOf(int channel) { return static_cast<std::size_t>(channel); }
constexpr std::size_t hexTextOf(int channel) { return static_cast<std::size_t>(channel) + kChannels; }
constexpr std::size_t textOf(const ChannelField& field)
{
    return field.kind == FieldKind::Decimal ? decimalTextOf(field.channel) : hexTextOf(field.channel);
}

using Colour = std::array<int, kChannels>;

// Everything a paste into a channel field may change.
struct WindowState {
    Colour positions{};
    std::array<String, 8> texts; // the six channel fields, edtHTMLColor, edtTColor
    TColor preview = 0;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

TFormTintomat* window = nullptr;

std::vector<MessageBoxRequest>& shownBoxes()
{
    static std::vector<MessageBoxRequest> boxes;
    return boxes;
}

std::array<TTrackBar*, kChannels> trackBars()
{
    return {window->redTrackBar, window->greenTrackBar, window->blueTrackBar};
}

WindowState stateOfWindow()
{
    WindowState state;
    const auto bars = trackBars();
    for (int channel = 0; channel < kChannels; ++channel)
        state.positions[channel] = bars[channel]->Position();
    for (std::size_t i = 0; i < kChannelFields.size(); ++i)
        state.texts[i] = (window->*kChannelFields[i].field)->Text();
    state.texts[kHtmlText] = window->htmlField->Text();
    state.texts[kTColorText] = window->tcolorField->Text();
    state.preview = window->preview->Color();
    return state;
}

// What the window shows for a colour after a change, with every channel
// field canonical.
WindowState canonicalState(const Colour& colour)
{
    WindowState state;
    state.positions = colour;
    for (int channel = 0; channel < kChannels; ++channel) {
        state.texts[decimalTextOf(channel)] = reference::decimalOf(colour[channel]);
        state.texts[hexTextOf(channel)] = reference::hexPairOf(colour[channel]);
    }
    state.texts[kHtmlText] = reference::htmlOf(colour[0], colour[1], colour[2]);
    state.texts[kTColorText] = reference::decimalOf(reference::colourOf(colour[0], colour[1], colour[2]));
    state.preview = reference::colourOf(colour[0], colour[1], colour[2]);
    return state;
}

void printBytes(const char* label, std::string_view bytes)
{
    std::fprintf(stderr, "%s:", label);
    for (const char c : bytes)
        std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
    std::fputc('\n', stderr);
}

void printState(const char* label, const WindowState& state)
{
    std::fprintf(stderr, "%s: positions %d %d %d, preview %d\n", label, state.positions[0], state.positions[1],
                 state.positions[2], static_cast<int>(state.preview));
    for (const String& text : state.texts)
        printBytes("  text", text);
}

struct Case {
    const ChannelField& target;
    Colour start;
    std::string text;
    WindowState before;
};

[[noreturn]] void disagree(const Case& input, const char* what, const WindowState& expected)
{
    std::fprintf(stderr, "The channel field disagrees with the reference: %s\n", what);
    std::fprintf(stderr, "field %s, starting colour %d %d %d\n", input.target.name, input.start[0], input.start[1],
                 input.start[2]);
    printBytes("pasted text", input.text);
    printState("expected", expected);
    printState("got", stateOfWindow());
    for (const MessageBoxRequest& box : shownBoxes())
        printBytes("box", box.text);
    std::abort();
}

// Two changes per channel, so that each one really changes and rewrites its
// fields, whatever an earlier input left in them.
void showColour(const Colour& colour)
{
    const auto bars = trackBars();
    Application->Dispatch([&] {
        for (int channel = 0; channel < kChannels; ++channel) {
            bars[channel]->SetPosition((colour[channel] + 1) % (reference::kChannelMax + 1));
            bars[channel]->SetPosition(colour[channel]);
        }
    });
}

// The state the window must end in when the reference accepts the text.
WindowState acceptedState(const Case& input, int value)
{
    const int channel = input.target.channel;
    Colour colour = input.start;
    colour[channel] = value;
    WindowState expected = canonicalState(colour);
    // A hexadecimal edit rewrites its field only by changing the channel;
    // the decimal field's handler always ends with a refresh of the channel.
    const bool unchanged = value == input.start[channel];
    if (input.target.kind == FieldKind::Hexadecimal && unchanged)
        expected.texts[hexTextOf(channel)] = input.text.empty() ? "0" : input.text;
    return expected;
}

void checkAccepted(const Case& input, int value)
{
    const WindowState expected = acceptedState(input, value);
    if (!shownBoxes().empty())
        disagree(input, "a box for a text the reference accepts", expected);
    if (stateOfWindow() != expected)
        disagree(input, "the window does not show the accepted value", expected);
}

void checkRejected(const Case& input, const std::string& boxText)
{
    WindowState expected = input.before;
    expected.texts[textOf(input.target)] = input.text;
    if (shownBoxes().size() != 1)
        disagree(input, "not exactly one box for a text the reference rejects", expected);
    const MessageBoxRequest& box = shownBoxes().front();
    if (box.text != boxText || box.caption != kTitle || box.icon != TMessageBoxIcon::Stop)
        disagree(input, "a box other than the reference's", expected);
    if (stateOfWindow() != expected)
        disagree(input, "a rejected text changed more than its field", expected);
}

} // namespace

// Fontconfig keeps caches that it never frees, which would otherwise count
// as a leak of the first input that draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Qt gets arguments of its own: it would take its options out of
    // libFuzzer's.
    static int argc = 1;
    static char name[] = "fuzz_channel_fields";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication qt(argc, argv);
    static TApplication application(argc, argv);
    application.SetTitle(kTitle);
    application.OnException = showErrorBox;
    TestHooks::SetMessageBoxHook([](const MessageBoxRequest& box) { shownBoxes().push_back(box); });
    application.CreateForm(window);
    window->Show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeaderSize)
        return 0;
    const ChannelField& target = kChannelFields[data[0] % kChannelFields.size()];
    const Colour start = {data[1], data[2], data[3]};
    const std::string_view pasted(reinterpret_cast<const char*>(data) + kHeaderSize, size - kHeaderSize);
    TEdit& field = *(window->*target.field);

    shownBoxes().clear();
    showColour(start);
    Case input{target, start, reference::pastedText(reference::decodeLeniently(pasted), field.MaxLength()),
               stateOfWindow()};
    if (!shownBoxes().empty() || input.before != canonicalState(start))
        disagree(input, "the window did not take the starting colour", canonicalState(start));

    Application->Dispatch([&] { field.SetText(input.text); });

    const reference::Outcome outcome = reference::outcomeOf(target.kind, input.text);
    if (outcome.value)
        checkAccepted(input, *outcome.value);
    else
        checkRejected(input, outcome.boxText);
    return 0;
}
