#include "DirectPresenter.h"

#include "CaptureBackends.h"

namespace {

// Qt's repaint path: nothing is presented directly.
class RepaintOnly : public DirectPresenter {
public:
    bool present(QWidget&, const QImage&) override { return false; }
    void send() override {}
};

} // namespace

DirectPresenter& CurrentDirectPresenter()
{
    // It holds nothing, so it may outlive everything.
    static RepaintOnly repaintOnly;
    const CaptureBackends* backends = CaptureBackends::current();
    return backends && backends->presenter ? *backends->presenter : repaintOnly;
}
