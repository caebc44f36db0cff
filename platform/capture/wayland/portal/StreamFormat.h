#pragma once

struct spa_pod;
struct spa_pod_builder;

// The raw video formats of four bytes a pixel that the screen picker reads,
// at any size and rate, as one EnumFormat built into builder. unlimitedRate
// adds a max frame rate of 0/0, which turns mutter's frame limit off.
const spa_pod* VideoFormats(spa_pod_builder& builder, bool unlimitedRate);

// Whether a node of this name is one of mutter's screen-cast streams.
bool IsMutterNode(const char* name);
