// Level-set arithmetic and the bitmasks in a real store file.
#include "store/level_sets.h"

#include <gtest/gtest.h>

#include <climits>

#include "store/keys.h"
#include "store_files.h"

namespace {

using Values = std::vector<std::pair<std::string, int>>;

TEST(LevelSets, SetsOfEveryCategory) {
  struct Row {
    int levels, sets, last_set_levels;
    int32_t last_set_all_solved;
  };
  const Row rows[] = {
      {220, 8, 10, 2046},      {78, 3, 18, 524286},     {24, 1, 24, 33554430},  {36, 2, 6, 126},
      {60, 2, 30, 2147483646}, {50, 2, 20, 2097150},    {100, 4, 10, 2046},     {101, 4, 11, 4094},
      {41, 2, 11, 4094},       {30, 1, 30, 2147483646}, {86, 3, 26, 134217726},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.levels);
    EXPECT_EQ(store::NumOfLevelSets(r.levels), r.sets);
    EXPECT_EQ(store::LevelsInSet(r.levels, r.sets), r.last_set_levels);
    EXPECT_EQ(store::LevelsInSet(r.levels, 1), std::min(30, r.levels));
    EXPECT_EQ(store::LevelsInSet(r.levels, r.sets + 1), 0);
    EXPECT_EQ(store::SolvedMask(r.last_set_levels), r.last_set_all_solved);
    EXPECT_EQ(store::SolvedInMask(r.last_set_all_solved), r.last_set_levels);
  }
  EXPECT_EQ(store::LevelOfCategory(2, 1), 31);
  EXPECT_EQ(store::LevelOfCategory(8, 10), 220);
}

// Only bits 1 to 30 count, whatever else the stored value holds.
TEST(LevelSets, SolvedCountOfAMask) {
  struct Case {
    int32_t mask;
    int solved;
  };
  const Case cases[] = {
      {0, 0},           {1, 0},        {INT_MIN, 0}, {1073741824, 1}, {2, 1},           {2046, 10},
      {0x7FFFFFFE, 30}, {INT_MAX, 30}, {-1, 30},     {-2, 30},        {INT_MIN | 6, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(store::SolvedInMask(c.mask), c.solved) << c.mask;
}

using LevelSetStore = StoreFileTest;

TEST_F(LevelSetStore, MarkingSetsTheLevelsBitOnceAndKeepsTheOthers) {
  store::MarkLevelSolved(*prefs_, 5, 2, 1);  // level 31 of category 5
  store::MarkLevelSolved(*prefs_, 5, 2, 30);
  store::MarkLevelSolved(*prefs_, 5, 2, 30);
  store::MarkLevelSolved(*prefs_, 5, 2, 0);   // outside a set: ignored
  store::MarkLevelSolved(*prefs_, 5, 2, 31);  // likewise
  engine::Prefs& prefs = Reopen();
  EXPECT_EQ(prefs.all(), (Values{{"GmTyp5LevelNum2", 2 | 1073741824}}));
  EXPECT_TRUE(store::IsLevelSolved(prefs, 5, 2, 1));
  EXPECT_TRUE(store::IsLevelSolved(prefs, 5, 2, 30));
  EXPECT_FALSE(store::IsLevelSolved(prefs, 5, 2, 2));
  EXPECT_FALSE(store::IsLevelSolved(prefs, 5, 1, 1));
  EXPECT_EQ(store::SolvedInSet(prefs, 5, 2), 2);
}

TEST_F(LevelSetStore, MarkingKeepsForeignBitsOfANegativeValue) {
  prefs_->set("GmTyp3LevelNum1", -8);  // bits 3 to 31
  store::MarkLevelSolved(*prefs_, 3, 1, 1);
  EXPECT_EQ(Reopen().get("GmTyp3LevelNum1"), -6);
  EXPECT_EQ(store::SolvedInSet(*prefs_, 3, 1), 29);
  EXPECT_TRUE(store::IsLevelSolved(*prefs_, 3, 1, 30));
}

// The category count runs over the real sets 1 to ⌈N/30⌉: a key beyond the last set, which no
// level can set, never counts, also when 30 divides N.
TEST_F(LevelSetStore, SolvedCountOfACategory) {
  for (int set = 1; set <= 8; ++set) prefs_->set(store::LevelSetKey(1, set), store::kFullSetMask);
  prefs_->set(store::LevelSetKey(1, 8), 2046);
  prefs_->set(store::LevelSetKey(1, 9), store::kFullSetMask);  // beyond the counted sets
  prefs_->set(store::LevelSetKey(11, 1), 1073741824);
  prefs_->set(store::LevelSetKey(11, 2), 6);  // Boats: the key after the only set does not count
  EXPECT_EQ(store::SolvedInCategory(*prefs_, 1, 220), 220);
  EXPECT_EQ(store::SolvedInCategory(*prefs_, 11, 30), 1);
  EXPECT_EQ(store::SolvedInCategory(*prefs_, 2, 78), 0);
}

// Records how the store is written, to see that a reset is one batch.
class RecordingPrefs final : public engine::Prefs {
 public:
  explicit RecordingPrefs(engine::Prefs& inner) : inner_(inner) {}
  int get(std::string_view key) override { return inner_.get(key); }
  void set(std::string_view key, int value) override {
    ++sets;
    inner_.set(key, value);
  }
  void set_many(const std::vector<std::pair<std::string, int>>& values) override {
    batches.push_back(values);
    inner_.set_many(values);
  }
  void set_bits(std::string_view key, int bits) override {
    ++sets;
    inner_.set_bits(key, bits);
  }
  void raise_to(std::string_view key, int value) override {
    ++sets;
    inner_.raise_to(key, value);
  }
  std::vector<std::pair<std::string, int>> all() override { return inner_.all(); }
  int sets = 0;
  std::vector<Values> batches;

 private:
  engine::Prefs& inner_;
};

TEST_F(LevelSetStore, ResetWritesZeroToEveryCountedSetInOneBatch) {
  prefs_->set("GmTyp11LevelNum1", 2147483646);
  prefs_->set("GmTyp11LevelNum2", 6);
  prefs_->set("GmTyp11LevelNum3", 6);
  prefs_->set("GmTyp1LevelNum1", 254);
  RecordingPrefs recording(*prefs_);
  store::ResetCategory(recording, 11, 30);
  EXPECT_EQ(recording.sets, 0);
  ASSERT_EQ(recording.batches.size(), 1u);
  EXPECT_EQ(recording.batches[0], (Values{{"GmTyp11LevelNum1", 0}, {"GmTyp11LevelNum2", 0}}));
  EXPECT_EQ(Reopen().all(), (Values{{"GmTyp11LevelNum1", 0},
                                    {"GmTyp11LevelNum2", 0},
                                    {"GmTyp11LevelNum3", 6},
                                    {"GmTyp1LevelNum1", 254}}));

  RecordingPrefs cars(*prefs_);
  store::ResetCategory(cars, 1, 220);
  ASSERT_EQ(cars.batches.size(), 1u);
  EXPECT_EQ(cars.batches[0].size(), 8u);
  EXPECT_EQ(cars.batches[0].back().first, "GmTyp1LevelNum8");
}

}  // namespace
