#pragma once

#include "TComponent.h"

// Asks for the desktop's own look of the standard controls. Qt draws them
// in the desktop's style already, so it has nothing to do at run time.
class TXPManifest : public TComponent {
public:
    using TComponent::TComponent;
    String ClassName() const override { return "TXPManifest"; }
};
