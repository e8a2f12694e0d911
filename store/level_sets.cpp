// Level-set arithmetic and the bitmask reads and writes every screen uses.
#include "store/level_sets.h"

#include <algorithm>
#include <bit>

#include "store/keys.h"

namespace store {

int NumOfLevelSets(int levels) {
  return game::SetCount(levels);
}

int LevelsInSet(int levels, int set) {
  if (set < 1 || set > NumOfLevelSets(levels)) return 0;
  return std::min(kLevelsPerSet, levels - kLevelsPerSet * (set - 1));
}

int LevelOfCategory(int set, int level_in_set) {
  return level_in_set + kLevelsPerSet * (set - 1);
}

int CountedSets(int levels) {
  return std::max(levels, 0) / kLevelsPerSet + 1;
}

int32_t LevelBit(int level_in_set) {
  if (level_in_set < 1 || level_in_set > kLevelsPerSet) return 0;
  return static_cast<int32_t>(1u << level_in_set);
}

int32_t SolvedMask(int solved_levels) {
  const int n = std::clamp(solved_levels, 0, kLevelsPerSet);
  return static_cast<int32_t>((1u << (n + 1)) - 2u);
}

int SolvedInMask(int32_t mask) {
  return std::popcount(static_cast<uint32_t>(mask) & static_cast<uint32_t>(kFullSetMask));
}

bool IsLevelSolved(engine::Prefs& prefs, int position, int set, int level_in_set) {
  const int32_t bit = LevelBit(level_in_set);
  return bit != 0 && (prefs.get(LevelSetKey(position, set)) & bit) != 0;
}

void MarkLevelSolved(engine::Prefs& prefs, int position, int set, int level_in_set) {
  const int32_t bit = LevelBit(level_in_set);
  if (bit == 0) return;
  const std::string key = LevelSetKey(position, set);
  if ((prefs.get(key) & bit) == 0) prefs.set_bits(key, bit);
}

int SolvedInSet(engine::Prefs& prefs, int position, int set) {
  return SolvedInMask(prefs.get(LevelSetKey(position, set)));
}

int SolvedInCategory(engine::Prefs& prefs, int position, int levels) {
  int solved = 0;
  for (int set = 1; set <= NumOfLevelSets(levels); ++set)
    solved += SolvedInSet(prefs, position, set);
  return solved;
}

void ResetCategory(engine::Prefs& prefs, int position, int levels) {
  std::vector<std::pair<std::string, int>> zeros;
  for (int set = 1; set <= CountedSets(levels); ++set)
    zeros.emplace_back(LevelSetKey(position, set), 0);
  prefs.set_many(zeros);
}

}  // namespace store
