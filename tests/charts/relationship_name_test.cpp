// The naming of a relationship from its two generation distances and A's sex code, cell by
// cell, and the generation of an ancestor slot.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "charts/charts/relations.h"

namespace {

// Distances run from 0 to 6, hence seven. The same constant sizes both dimensions of the table and
// bounds the loops below, so the loops cannot index past it.
constexpr int kDistances = 7;
using NameTable = std::array<std::array<std::string, kDistances>, kDistances>;

// The male names, g1 down and g2 across. The unremoved cousins keep the blank behind "Cousin".
const NameTable kMaleNames{{
    {"Husband", "Father", "Grand Father", "Great-Grand Father", "Great-Great-Grand Father",
     "Great-Great-Great-Grand Father", "Great-Great-Great-Great-Grand Father"},
    {"Son", "Brother", "Uncle", "Great-Uncle", "Great-Great-Uncle", "Great-Great-Great-Uncle",
     "Great-Great-Great-Great-Uncle"},
    {"Grand Son", "Nephew", "First Cousin ", "First Cousin Once Removed", "First Cousin Twice Removed",
     "First Cousin Thrice Removed", "First Cousin Four Times Removed"},
    {"Great-Grand Son", "Great-Nephew", "First Cousin Once Removed", "Second Cousin ",
     "Second Cousin Once Removed", "Second Cousin Twice Removed", "Second Cousin Thrice Removed"},
    {"Great-Great-Grand Son", "Great-Great-Nephew", "First Cousin Twice Removed", "Second Cousin Once Removed",
     "Third Cousin ", "Third Cousin Once Removed", "Third Cousin Twice Removed"},
    {"Great-Great-Great-Grand Son", "Great-Great-Great-Nephew", "First Cousin Thrice Removed",
     "Second Cousin Twice Removed", "Third Cousin Once Removed", "Fourth Cousin ", "Fourth Cousin Once Removed"},
    {"Great-Great-Great-Great-Grand Son", "Great-Great-Great-Great-Nephew", "First Cousin Four Times Removed",
     "Second Cousin Thrice Removed", "Third Cousin Twice Removed", "Fourth Cousin Once Removed", "Fifth Cousin "},
}};

// A male name with its role word (always the last word) replaced; cousin names keep theirs.
std::string with_words(const std::string& male, const std::map<std::string, std::string>& words) {
  // At most one entry can match, because no word in either map is the ending of another after a
  // blank or hyphen. The map's alphabetical order therefore has no influence on the result.
  for (const auto& [from, to] : words) {
    // The length test comes first because the subtractions are unsigned and would wrap for a
    // shorter name. The word must also stand alone: it is the whole name, or a blank or hyphen
    // precedes it. In "Great-Nephew" the comparison starts at index 6, and index 5 holds the
    // hyphen.
    if (male.size() >= from.size() && male.compare(male.size() - from.size(), from.size(), from) == 0 &&
        (male.size() == from.size() || male[male.size() - from.size() - 1] == ' ' ||
         male[male.size() - from.size() - 1] == '-')) {
      // "Grand Father" with Father to Mother keeps its first 12 - 6 = 6 characters, "Grand ", and
      // becomes "Grand Mother".
      return male.substr(0, male.size() - from.size()) + to;
    }
  }
  // Cousin names arrive here, since they end in a blank or in "Removed" and so match no entry.
  return male;
}

// Both word maps need an entry for each role word of the male table. A word left out would pass
// through with_words unchanged, and the male form would then be expected.
const std::map<std::string, std::string> kFemaleWords{{"Husband", "Wife"},  {"Father", "Mother"},
                                                      {"Son", "Daughter"},  {"Brother", "Sister"},
                                                      {"Uncle", "Aunt"},    {"Nephew", "Niece"}};
// Two of these are double words, so a prefix stands before the pair only once: "Great-Uncle"
// becomes "Great-Uncle/Aunt".
const std::map<std::string, std::string> kNeutralWords{{"Husband", "Spouse"},    {"Father", "Parent"},
                                                       {"Son", "Child"},         {"Brother", "Sibling"},
                                                       {"Uncle", "Uncle/Aunt"},  {"Nephew", "Nephew/Niece"}};

// The code is shown as a number because a blank or a NUL would be unreadable in a failure message;
// '1' appears as 49 in ASCII.
std::string cell_label(int g1, int g2, char sex) {
  return "(" + std::to_string(g1) + ", " + std::to_string(g2) + ") sex code " + std::to_string(int{sex});
}

TEST(RelationshipName, EveryCellForMen) {
  for (int g1 = 0; g1 < kDistances; ++g1)
    for (int g2 = 0; g2 < kDistances; ++g2)
      EXPECT_EQ(charts::relationship_name(g1, g2, '1'), kMaleNames[g1][g2]) << cell_label(g1, g2, '1');
}

TEST(RelationshipName, EveryCellForWomenUsesTheFemaleWords) {
  for (int g1 = 0; g1 < kDistances; ++g1)
    for (int g2 = 0; g2 < kDistances; ++g2)
      EXPECT_EQ(charts::relationship_name(g1, g2, '2'), with_words(kMaleNames[g1][g2], kFemaleWords))
          << cell_label(g1, g2, '2');
}

// These literals do not pass through with_words, so a mistake in that helper or in its map cannot
// hide behind expectations built with it.
TEST(RelationshipName, FemaleNamesWrittenOut) {
  EXPECT_EQ(charts::relationship_name(0, 0, '2'), "Wife");
  EXPECT_EQ(charts::relationship_name(0, 2, '2'), "Grand Mother");
  EXPECT_EQ(charts::relationship_name(3, 0, '2'), "Great-Grand Daughter");
  EXPECT_EQ(charts::relationship_name(1, 3, '2'), "Great-Aunt");
  EXPECT_EQ(charts::relationship_name(4, 1, '2'), "Great-Great-Niece");
  EXPECT_EQ(charts::relationship_name(2, 2, '2'), "First Cousin ");
  EXPECT_EQ(charts::relationship_name(6, 5, '2'), "Fourth Cousin Once Removed");
}

// Any other sex code gets the neutral words, whatever code the call before it had.
TEST(RelationshipName, OtherSexCodesUseNeutralWordsWithoutMemory) {
  for (const char other : {' ', '0', '3', 'M', '\0'}) {
    for (int g1 = 0; g1 < kDistances; ++g1) {
      for (int g2 = 0; g2 < kDistances; ++g2) {
        // Neighbouring cells alternate between the male and the female code: (0, 0) is preceded by
        // '1' and (0, 1) by '2'. The result of that first call is dropped; it is made only so that
        // a word kept from it would show in the next one.
        const char before = (g1 + g2) % 2 == 0 ? '1' : '2';
        charts::relationship_name(g1, g2, before);
        EXPECT_EQ(charts::relationship_name(g1, g2, other), with_words(kMaleNames[g1][g2], kNeutralWords))
            << cell_label(g1, g2, other) << " after code " << before;
      }
    }
  }
  EXPECT_EQ(charts::relationship_name(0, 2, ' '), "Grand Parent");
  EXPECT_EQ(charts::relationship_name(1, 3, ' '), "Great-Uncle/Aunt");
  EXPECT_EQ(charts::relationship_name(2, 1, ' '), "Nephew/Niece");
}

// Distances outside 0-6 never come from the finder; they are held to the nearest end.
TEST(RelationshipName, DistancesOutsideTheTableAreHeldToIt) {
  // Each distance is held separately: (7, 0) reads cell (6, 0), and (-1, 40) reads cell (0, 6).
  EXPECT_EQ(charts::relationship_name(7, 0, '1'), "Great-Great-Great-Great-Grand Son");
  EXPECT_EQ(charts::relationship_name(-1, 40, '2'), "Great-Great-Great-Great-Grand Mother");
  EXPECT_EQ(charts::relationship_name(9, 9, '1'), "Fifth Cousin ");
  EXPECT_EQ(charts::relationship_name(-5, -5, '2'), "Wife");
}

// Generation g fills the slots from 2^g to 2^(g+1) - 1, so the cases take the first and last slot
// of the generations. Slot 100 lies inside generation 6, which runs from 64 to 127.
TEST(SlotGeneration, GenerationBoundaries) {
  const std::array<std::pair<int, int>, 14> cases{{{1, 0},
                                                   {2, 1},
                                                   {3, 1},
                                                   {4, 2},
                                                   {7, 2},
                                                   {8, 3},
                                                   {15, 3},
                                                   {16, 4},
                                                   {31, 4},
                                                   {32, 5},
                                                   {63, 5},
                                                   {64, 6},
                                                   {100, 6},
                                                   {127, 6}}};
  for (const auto& [slot, generation] : cases) EXPECT_EQ(charts::slot_generation(slot), generation) << "slot " << slot;
}

}  // namespace
