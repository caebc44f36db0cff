/*
 * Enters each component in its owner's list on construction and takes it out on destruction, so
 * owners can free and find them.
 */
#include "TComponent.h"

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    destroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        std::erase(siblings, this);
    }
}

void TComponent::destroyComponents()
{
    while (!components_.empty()) {
        TComponent* last = components_.back();
        delete last; // its destructor removes it from components_
    }
}

TComponent* TComponent::FindComponent(const String& name) const
{
    // Only direct components are searched; of two with the same name, the one created first is
    // returned.
    for (TComponent* component : components_)
        if (component->Name == name)
            return component;
    return nullptr;
}
