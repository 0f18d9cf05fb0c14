// The family as the site reads it: individuals made of their marriage records, children under
// the marriage they came from, brothers and sisters, note pads, generations.
#include "site/family.h"

#include "charts/charts/chart_run.h"
#include "tests/site/site_support.h"

namespace kinroll_test {
namespace {

struct MarriageView {
  int record, spouse;
  std::vector<int> children;
  bool operator==(const MarriageView&) const = default;
};

std::vector<MarriageView> marriages(const site::Individual& individual) {
  std::vector<MarriageView> views;
  for (const site::Marriage& m : individual.marriages) views.push_back({m.record, m.spouse, m.children});
  return views;
}

void PrintTo(const MarriageView& m, std::ostream* os) {
  *os << "{record " << m.record << ", spouse " << m.spouse << ", children";
  for (const int c : m.children) *os << ' ' << c;
  *os << '}';
}

class FamilyTest : public SiteTest {};

TEST_F(FamilyTest, FurtherMarriagesAreOneIndividualWithTheChildrenOfEachMarriage) {
  write_data(family());
  charts::open_data_base_folder("data");
  const site::Family f = site::read_family();

  EXPECT_EQ(f.individuals, (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10}));
  EXPECT_EQ(f.individual(3).records, (std::vector<int>{3, 5}));
  EXPECT_EQ(f.individual_of(5), 3);
  EXPECT_EQ(f.generations, 3);

  struct Case {
    int person;
    int father, mother;
    std::vector<MarriageView> marriages;
    std::vector<int> siblings, half_siblings;
  };
  const std::vector<Case> cases{
      // Paul names Adam alone: his group stands after Adam's marriage with Eve.
      {1, 0, 0, {{1, 2, {3}}, {0, 0, {9}}}, {}, {}},
      {2, 0, 0, {{2, 1, {3}}}, {}, {}},
      {3, 1, 2, {{3, 4, {7}}, {5, 6, {8}}}, {}, {9}},
      {4, 0, 0, {{4, 3, {7}}}, {}, {}},
      // Sue's spouse is John's further marriage record: John himself.
      {6, 0, 0, {{6, 3, {8}}}, {}, {}},
      {7, 3, 4, {}, {}, {8}},
      {8, 3, 6, {}, {}, {7}},
      {9, 1, 0, {}, {}, {3}},
      {10, 0, 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("person " + std::to_string(c.person));
    const site::Individual& individual = f.individual(c.person);
    EXPECT_EQ(individual.number, c.person);
    EXPECT_EQ(individual.father, c.father);
    EXPECT_EQ(individual.mother, c.mother);
    EXPECT_EQ(marriages(individual), c.marriages);
    EXPECT_EQ(individual.siblings, c.siblings);
    EXPECT_EQ(individual.half_siblings, c.half_siblings);
  }
  EXPECT_EQ(f.individual(1).notes, (std::vector<std::string>{"Farmer at Lynn.", kMarkupNote}));
  EXPECT_EQ(f.individual(1).birth_place, "Boston" + std::string(14, ' '));
  EXPECT_TRUE(f.individual(2).notes.empty());
}

TEST_F(FamilyTest, DamagedLinksGiveNobodyAndNobodyIsLeftOut) {
  Database db;
  db.person("Root One").notes(1);                       // 1
  db.person("Loop Two").parents(3, 0);                  // 2: out of sequence, and a loop with 3
  db.person("Loop Three").parents(2, 0);                // 3
  db.person("Stray Four").additional_of(0).spouse(1);   // 4: names no principal record
  db.person("Far Five").parents(400, 1).spouse(500);    // 5: links past the last person
  db.note_record(2, "first");                           // a note pad chain that loops
  db.note_record(1, "second");
  write_data(db);
  charts::open_data_base_folder("data");
  const site::Family f = site::read_family();

  EXPECT_EQ(f.individuals, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(f.individual(5).father, 0);
  EXPECT_EQ(f.individual(5).mother, 1);
  // A record without a spouse has the children whose other parent is not recorded.
  EXPECT_EQ(marriages(f.individual(1)), (std::vector<MarriageView>{{1, 0, {5}}}));
  EXPECT_EQ(marriages(f.individual(4)), (std::vector<MarriageView>{{4, 1, {}}}));
  EXPECT_EQ(f.generations, 2);
  // The note pad block of the charts reads at most 10 records of a chain.
  EXPECT_EQ(f.individual(1).notes.size(), 10u);
}

}  // namespace
}  // namespace kinroll_test
