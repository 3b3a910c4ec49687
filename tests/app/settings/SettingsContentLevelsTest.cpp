#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "settings/Settings.h"

namespace {

using Names = std::vector<std::string>;

const Names kEveryLevel = {"~onStart", "~onTap",    "~onClone",   "forwardN",         "sleep0",
                           "@sleep",   "showN",     "hideN",      "scaleUpN",         "scaleDownN",
                           "angleUp",  "angleDown", "angleLeft",  "angleRight",       "@leave",
                           "@clone2",  "@playSoundAndWait", "@playSound", "@stopSound", "@stopAllSounds"};

TEST(ContentLevelsTest, LevelsBelowFourOfferTheTwentyNamesOfEveryLevel) {
  for (int level : {INT_MIN, -1, 0, 1, 3}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(Settings::getAllowedNames(level, 0), kEveryLevel);
    EXPECT_EQ(Settings::getAllowedNames(level, INT_MIN), kEveryLevel);
  }
}

TEST(ContentLevelsTest, ListLengthsAtEveryBoundary) {
  const struct {
    int level;
    size_t student;
    size_t teacher;
  } table[] = {{3, 20, 41},    {4, 41, 62},     {5, 65, 86},     {6, 66, 87},     {7, 71, 92},
               {8, 71, 92},    {9, 79, 100},    {10, 91, 112},   {11, 92, 113},   {12, 94, 115},
               {13, 95, 116},  {14, 95, 116},   {15, 96, 117},   {16, 100, 121},  {17, 106, 127},
               {18, 106, 127}, {19, 113, 134},  {21, 113, 134},  {22, 115, 136},  {25, 115, 136},
               {26, 117, 138}, {27, 132, 153},  {28, 136, 157},  {29, 143, 164},  {30, 143, 164},
               {998, 143, 164}, {999, 229, 250}, {1000, 229, 250}, {INT_MAX, 229, 250}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.level);
    EXPECT_EQ(Settings::getAllowedNames(row.level, 0).size(), row.student);
    EXPECT_EQ(Settings::getAllowedNames(row.level, -3).size(), row.student);
    for (int role : {1, 2, 7}) EXPECT_EQ(Settings::getAllowedNames(row.level, role).size(), row.teacher);
  }
}

TEST(ContentLevelsTest, NamesKeepTheMasterOrder) {
  const Names four = Settings::getAllowedNames(4, 0);
  EXPECT_EQ(Names(four.begin(), four.begin() + 6),
            (Names{"~onStart", "~onTap", "~onClone", "~for", "~loop", "forwardN"}));
  const Names five = Settings::getAllowedNames(5, 0);
  EXPECT_EQ(Names(five.begin(), five.begin() + 5),
            (Names{"~onStart", "~onTap", "~onTapStage", "~onTapSomewhere", "~onClone"}));
  EXPECT_EQ(Settings::getAllowedNames(8, 0), Settings::getAllowedNames(7, 0));
  EXPECT_EQ(Settings::getAllowedNames(29, 0).back(), "@loadDrum");
  EXPECT_EQ(Settings::getAllowedNames(998, 0), Settings::getAllowedNames(29, 0));
  const Names top = Settings::getAllowedNames(999, 0);
  EXPECT_EQ(top[142], "@loadDrum");
  EXPECT_EQ(top[143], "~onLoad");
  EXPECT_EQ(top.back(), "defineFunction");
  EXPECT_EQ(Settings::getAllowedNames(INT_MAX, 0), top);
}

TEST(ContentLevelsTest, AnyRoleAboveZeroAppendsTheRoleGroup) {
  const Names teacher = Settings::getAllowedNames(0, 1);
  ASSERT_EQ(teacher.size(), 41u);
  EXPECT_EQ(teacher[19], "@stopAllSounds");
  EXPECT_EQ(teacher[20], "~onHitStay");
  EXPECT_EQ(teacher.back(), "@isSharedWork");
  const Names all = Settings::getAllowedNames(999, 1);
  ASSERT_EQ(all.size(), 250u);
  EXPECT_EQ(all.front(), "~onStart");
  EXPECT_EQ(all[229], "~onHitStay");
  EXPECT_EQ(all.back(), "@isSharedWork");
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 250u);
  for (const std::string& name : all) {
    EXPECT_GE(name.size(), 2u);
    EXPECT_LE(name.size(), 22u);
    EXPECT_EQ(name.find(' '), std::string::npos);
  }
}

TEST(ContentLevelsTest, EqualResultsFromSeveralThreads) {
  const Names expected = Settings::getAllowedNames(17, 1);
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) mismatches[t] += Settings::getAllowedNames(17, 1) != expected ? 1 : 0;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
}

}  // namespace
