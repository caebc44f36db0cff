#include "ScreenCaptureLoader.h"

namespace {

// Where no backend can read the screen, a picking session fails at once and
// says so in the error box.
class NullScreenCapture : public ScreenCapture {
public:
    void start() override {}
    void stop() override {}
    Status status() override { return Status::Failed; }
    String failureText() const override { return "Der Bildschirm kann auf dieser Arbeitsfläche nicht gelesen werden."; }
    TPoint hotSpot() override { return {}; }
    std::vector<TRect> monitors() override { return {}; }
    bool read(const TRect&, std::vector<TColor>&) override { return false; }
};

} // namespace

std::shared_ptr<ScreenCapture> MakeNullScreenCapture() { return std::make_shared<NullScreenCapture>(); }
