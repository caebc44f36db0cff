#include "DirectPresenter.h"

namespace {

// Qt's repaint path: nothing is presented directly.
class RepaintOnly : public DirectPresenter {
public:
    bool present(QWidget&, const QImage&) override { return false; }
    void send() override {}
};

std::unique_ptr<DirectPresenter>& installedPresenter()
{
    static std::unique_ptr<DirectPresenter> presenter;
    return presenter;
}

} // namespace

void SetDirectPresenter(std::unique_ptr<DirectPresenter> presenter) { installedPresenter() = std::move(presenter); }

DirectPresenter& CurrentDirectPresenter()
{
    static RepaintOnly repaintOnly;
    const std::unique_ptr<DirectPresenter>& presenter = installedPresenter();
    return presenter ? *presenter : repaintOnly;
}
