// Level sets: a category's levels in sets of 30, each set's progress one bitmask in the store.
// Bit k (1 to 30) of "GmTyp{p}LevelNum{s}" is set when level k of set s is solved; bits 0 and
// 31 are never counted, whatever a stored value holds.
#pragma once

#include <cstdint>

#include "catalogue/constants.h"
#include "engine/services.h"

namespace store {

inline constexpr int kLevelsPerSet = game::kLevelsPerSet;
inline constexpr int32_t kFullSetMask = 0x7FFFFFFE;  // levels 1 to 30 solved

// Arithmetic on a category of `levels` levels.
int NumOfLevelSets(int levels);        // ⌈levels / 30⌉
int LevelsInSet(int levels, int set);  // 30, fewer in the last set, 0 outside the category
int LevelOfCategory(int set, int level_in_set);  // level_in_set + 30 (set − 1)
int CountedSets(int levels);                     // ⌊levels / 30⌋ + 1: the sets a reset clears

int32_t LevelBit(int level_in_set);     // 2^k for k in 1 to 30, else 0
int32_t SolvedMask(int solved_levels);  // levels 1 to n solved (n clamped to 0..30)
int SolvedInMask(int32_t mask);         // bits 1 to 30 that are set

// Progress in the store; `position` is the category position 1 to 12.
bool IsLevelSolved(engine::Prefs& prefs, int position, int set, int level_in_set);
// ORs the level's bit into the set as the store holds it, so that levels another copy of the
// game solved meanwhile stay; a level already marked writes nothing. Levels outside 1 to 30 are
// ignored.
void MarkLevelSolved(engine::Prefs& prefs, int position, int set, int level_in_set);
int SolvedInSet(engine::Prefs& prefs, int position, int set);
// Solved levels of a category over its real sets 1 to ⌈levels / 30⌉: a key stored beyond the
// last set, or bits outside 1 to 30, never add to it. Every screen's category count is this.
int SolvedInCategory(engine::Prefs& prefs, int position, int levels);
// Writes 0 to every counted set of the category, in one batch so the reset lands whole.
void ResetCategory(engine::Prefs& prefs, int position, int levels);

}  // namespace store
