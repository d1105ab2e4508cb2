#pragma once

#include "core/tbTypes.h"

class NPCComponent;

/// The heard lines of an NPC's dialogue list, kept as bits of a save word (bit i: line i). A
/// list is talked through from its lowest line not heard yet; once every line is heard the NPC
/// picks its lines at random for good. Only the first 32 lines of a list have a bit; longer
/// lists count those.
namespace NPCHeardLines {

constexpr int32 kMaxLines = 32;

/// The lines of the component's list that have a bit.
int32 CountLines(const NPCComponent& component);
/// Every line with a bit is heard (true for an empty list).
bool AllHeard(const NPCComponent& component, uint32 heard);
/// The first talk's line: the lowest line not heard, or the random order once all are heard
/// (with the dialogue-ended code, which draws the first random line).
void Pick(NPCComponent& component, uint32 heard);
/// Marks `line` heard when it has a bit and is not heard yet. When that makes the whole list
/// heard the order turns random, with the dialogue-ended code when `announce` is set. True when
/// the list became complete now.
bool Mark(NPCComponent& component, uint32& heard, int32 line, bool announce);

}  // namespace NPCHeardLines
