#pragma once

#include <string>

#include "core/tbTypes.h"

class tbAnbBundleWriter;

/// The player HUD's sample data: the bubble, meter and gem sequences of "HUD/HUD.anb", the border
/// files with their frames and per-language captions, the alchemist's potion count and the arena
/// HUD. Each part draws in its own colour so a frame read back tells them apart.
namespace tbSampleHud {

constexpr uint32 kBorderColor = 0xff804020u;  // RGBA words, red lowest
/// The borders of the 5:3 layout.
constexpr uint32 kBorderTallColor = 0xff208040u;
constexpr uint32 kCaptionColor = 0xff20c0e0u;
/// The letters of the caption's language ("ENG", "FRA", ...) on its block: a blank block read as
/// a stage banner that never went.
constexpr uint32 kCaptionLetterColor = 0xff401810u;
constexpr uint32 kBubbleColor = 0xff2020e0u;
constexpr uint32 kBossColor = 0xff20a0f0u;
/// What an emptied bubble holds: an opaque dark slot, so that the HUD marks the whole bubble and
/// the large sprites that keep off the HUD keep off its empty bubbles too.
constexpr uint32 kBubbleEmptyColor = 0xff302828u;
constexpr uint32 kMeterColor = 0xffe040c0u;
constexpr int32 kBorderCount = 13;

/// The border files every HUD mode and layout names.
const char* GetBorderPath(int32 index);

/// Adds the bubbles of every health kind, the meters and the arena gems to the HUD bundle.
void AddHudSequences(tbAnbBundleWriter* writer);

/// Writes the border files, "HUD/healthBagsCount.anb" and "HUD/passby_arena_HUD.anb" under `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleHud
