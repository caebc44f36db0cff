#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own from its
// construction to its destruction, while the main thread connects to the
// display. Qt's first measured text needs that configuration, and reading
// its files is the longest single step before the window shows; Qt then
// finds it loaded. Nothing else changes: it is the same configuration.
class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

private:
    std::thread reader_;
};
