/*
 * Starts FcInit on its own thread and joins it on destruction.
 */
#include "FontConfigurationPreload.h"

#include <fontconfig/fontconfig.h>

FontConfigurationPreload::FontConfigurationPreload() : reader_([] { FcInit(); }) {}

FontConfigurationPreload::~FontConfigurationPreload() { reader_.join(); }
