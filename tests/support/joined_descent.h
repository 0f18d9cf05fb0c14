// A data base where lines of descent join in every generation: a root couple's two sons marry
// from outside, and from then on the children of the two families marry their cousins, for
// 20 generations (78 records). Everyone at depth k >= 4 descends from the root through both
// parents, so a chart of G generations lists 2^G - 1 persons.
#pragma once
#include <string>

#include "tests/support/harness.h"

namespace kinroll_test {

inline constexpr int kJoinedDescentGenerations = 20;

inline void write_joined_descent(const std::string& dir = ".") {
  Database db;
  db.person("Root Lund");                        // 1
  db.person("Rut Holm", Sex::female);            // 2
  db.person("Anders Lund").parents(1, 2);        // 3
  db.person("Bengt Lund").parents(1, 2);         // 4
  db.person("Cecilia Ahl", Sex::female);         // 5, Anders' wife
  db.person("Dora Ek", Sex::female);             // 6, Bengt's wife
  // Couples of the generation before: (father, mother) of family one and family two.
  int f1 = 3, m1 = 5, f2 = 4, m2 = 6;
  for (int g = 3; g <= kJoinedDescentGenerations; ++g) {
    const std::string n = std::to_string(g);
    const int son1 = db.person("Son " + n + "a").parents(f1, m1);
    const int daughter1 = db.person("Daughter " + n + "a", Sex::female).parents(f1, m1);
    const int son2 = db.person("Son " + n + "b").parents(f2, m2);
    const int daughter2 = db.person("Daughter " + n + "b", Sex::female).parents(f2, m2);
    // The cousins marry across the two families.
    f1 = son1, m1 = daughter2, f2 = son2, m2 = daughter1;
  }
  db.write(dir);
}

}  // namespace kinroll_test
