#pragma once

#include "TObject.h"

#include <memory>
#include <vector>

// A named object owned by another. An owner frees the components it owns,
// last created first, when it is freed itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    String ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return owner_; }
    TComponent* FindComponent(const String& name) const;
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }

    String Name;
    int Tag = 0;

protected:
    // Frees the owned components now, last created first. Derived classes
    // whose members the components use call this in their own destructor.
    void destroyComponents();

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
