// The reorganisation: persons renumbered so that parents come first, additional marriage
// records behind their principal record, and the place and note pad files compacted.
#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <set>

#include "editing/operation_support.h"
#include "editing/record_codec.h"

namespace editing {

namespace field = charts::person_field;

namespace {

// The individuals in record order: each principal record with the additional marriage
// records that name it, wherever they stand.
std::vector<std::vector<int>> individuals(const DataBase& db, std::vector<int>& group_of) {
  // Works in two passes because an additional marriage record may stand before its principal: the
  // first pass opens the groups, the second adds the joining records. group_of is indexed by
  // record number, so slot 0 stays unused at -1.
  std::vector<std::vector<int>> groups;
  group_of.assign(static_cast<std::size_t>(db.count()) + 1, -1);
  for (int n = 1; n <= db.count(); ++n) {
    const std::string& r = db.record(n);
    const int p = charts::person_link(r, field::principal);
    // A record joins only a principal that exists, is another record and is not itself an
    // additional one. Any other record opens its own group, so the second pass finds a group for
    // each p it looks up.
    const bool joins = charts::is_additional_marriage(r) && p >= 1 && p <= db.count() && p != n &&
                       !charts::is_additional_marriage(db.record(p));
    if (!joins) {
      group_of[static_cast<std::size_t>(n)] = static_cast<int>(groups.size());
      groups.push_back({n});
    }
  }
  for (int n = 1; n <= db.count(); ++n) {
    if (group_of[static_cast<std::size_t>(n)] >= 0) continue;
    const int p = charts::person_link(db.record(n), field::principal);
    const int g = group_of[static_cast<std::size_t>(p)];
    group_of[static_cast<std::size_t>(n)] = g;
    // The principal is already at the front, and its marriage records follow in old record order;
    // reorganise relies on both.
    groups[static_cast<std::size_t>(g)].push_back(n);
  }
  return groups;
}

// Individuals in an order where every parent comes before the child, each taken as early as
// it was (the lowest first record among those whose parents are placed). Parents in a cycle,
// which no entry makes, are taken in their old order.
std::vector<int> parents_first(const DataBase& db, const std::vector<std::vector<int>>& groups,
                               const std::vector<int>& group_of) {
  const std::size_t count = groups.size();
  std::vector<std::set<int>> children(count);
  std::vector<int> waiting(count, 0);
  for (std::size_t g = 0; g < count; ++g) {
    // A set, because a person's marriage records repeat the same parents. waiting must equal the
    // number of distinct parent groups, as each of them counts it down just once when placed.
    std::set<int> parents;
    for (const int r : groups[g])
      for (const charts::Field f : {field::father, field::mother}) {
        const int parent = charts::person_link(db.record(r), f);
        if (parent >= 1 && parent <= db.count()) {
          const int pg = group_of[static_cast<std::size_t>(parent)];
          // A link into the person's own group is passed over, or the group would wait for itself.
          if (pg != static_cast<int>(g)) parents.insert(pg);
        }
      }
    for (const int pg : parents) children[static_cast<std::size_t>(pg)].insert(static_cast<int>(g));
    waiting[g] = static_cast<int>(parents.size());
  }
  // Smallest group first. Groups are numbered by their first record, so this keeps the old order
  // wherever parents allow. If record 1 is a child of 2 and 3 is unrelated, the order is 2, 1, 3:
  // placing 2 frees 1, which then goes ahead of 3.
  std::priority_queue<int, std::vector<int>, std::greater<>> ready;
  for (std::size_t g = 0; g < count; ++g)
    if (waiting[g] == 0) ready.push(static_cast<int>(g));
  std::vector<int> order;
  std::vector<bool> placed(count, false);
  while (order.size() < count) {
    // Nothing is ready though groups remain, so the rest wait on a cycle. Releasing the first
    // unplaced group lets the loop go on and end.
    if (ready.empty())
      for (std::size_t g = 0; g < count; ++g)
        if (!placed[g]) {
          ready.push(static_cast<int>(g));
          // At 0, later countdowns from its parents take it below zero, so it is not pushed a
          // second time.
          waiting[g] = 0;
          break;
        }
    const int g = ready.top();
    ready.pop();
    if (placed[static_cast<std::size_t>(g)]) continue;
    placed[static_cast<std::size_t>(g)] = true;
    order.push_back(g);
    for (const int c : children[static_cast<std::size_t>(g)])
      if (!placed[static_cast<std::size_t>(c)] && --waiting[static_cast<std::size_t>(c)] == 0) ready.push(c);
  }
  return order;
}

}  // namespace

Outcome reorganise(DataBase& db) {
  std::vector<int> group_of;
  const std::vector<std::vector<int>> groups = individuals(db, group_of);
  const std::vector<int> order = parents_first(db, groups, group_of);
  // Both directions of the renumbering: new_number leads from old to new, old_of from new (less 1)
  // to old. For the order 2, 1, 3, old_of is 2, 1, 3 and new_number[1] is 2.
  std::vector<int> new_number(static_cast<std::size_t>(db.count()) + 1, 0);
  std::vector<int> old_of;
  for (const int g : order)
    for (const int r : groups[static_cast<std::size_t>(g)]) {
      old_of.push_back(r);
      new_number[static_cast<std::size_t>(r)] = static_cast<int>(old_of.size());
    }
  // A link to a record that does not exist becomes 0, so no link in the result points outside it.
  auto renumbered = [&](int old) { return old >= 1 && old <= db.count() ? new_number[static_cast<std::size_t>(old)] : 0; };

  // Built apart from db, which is read with its old numbers until the very end.
  DataBase result;
  std::map<int, int> place_map;  // old place number -> new, in old order
  // Collects the places in use first; the map's ordering then numbers them in old order. If only
  // places 2 and 5 are used, they become 1 and 2. Numbers outside the place file are not entered.
  for (const std::string& r : db.persons)
    for (const charts::Field f : {field::marriage_place, field::birth_place, field::death_place})
      if (const int k = number(r, f); k >= 1 && k <= static_cast<int>(db.places.size())) place_map[k] = 0;
  for (auto& [old, fresh] : place_map) {
    result.places.push_back(db.places[static_cast<std::size_t>(old - 1)]);
    fresh = static_cast<int>(result.places.size());
  }
  std::map<int, int> note_map;  // old chain start -> new
  auto copy_chain = [&](int start) {
    if (start < 1 || start > static_cast<int>(db.notes.size())) return 0;
    // Records that start at the same note share one copied chain.
    if (const auto found = note_map.find(start); found != note_map.end()) return found->second;
    const int fresh = static_cast<int>(result.notes.size()) + 1;
    // Ends a chain that loops back on itself: the link to a note already copied is written as 0.
    std::set<int> seen;
    for (int k = start; k >= 1 && k <= static_cast<int>(db.notes.size()) && seen.insert(k).second;) {
      std::string note = db.notes[static_cast<std::size_t>(k - 1)];
      k = number(note, charts::note_field::next);
      const bool more = k >= 1 && k <= static_cast<int>(db.notes.size()) && !seen.count(k);
      // The size is taken before this note is added: with 4 notes in the result this one becomes
      // 5, and its successor 6.
      set_number(note, charts::note_field::next, more ? static_cast<int>(result.notes.size()) + 2 : 0);
      result.notes.push_back(std::move(note));
      if (!more) break;
    }
    note_map[start] = fresh;
    return fresh;
  };

  Outcome outcome;
  for (std::size_t i = 0; i < old_of.size(); ++i) {
    const int old = old_of[i];
    const int n = static_cast<int>(i) + 1;
    std::string record = db.record(old);
    set_number(record, field::number, n);
    // A link that already reads 000 is left as it is; any other content, blanks included, is
    // rewritten through renumbered.
    for (const charts::Field f : {field::father, field::mother, field::spouse})
      if (number(record, f) != 0 || text(record, f) != "000") set_number(record, f, renumbered(charts::person_link(record, f)));
    const std::vector<int>& group = groups[static_cast<std::size_t>(group_of[static_cast<std::size_t>(old)])];
    const auto place_in_group = static_cast<int>(std::find(group.begin(), group.end(), old) - group.begin());
    if (place_in_group == 0) {
      // The first record of a group is the principal. One that was marked additional but could not
      // join a principal is turned into a principal record here.
      if (charts::is_additional_marriage(record) || number(record, field::principal) != 0) {
        set_number(record, field::marriage_sequence, 1);
        set_number(record, field::principal, 0);
      }
    } else {
      // Sequences are counted afresh from the place in the group, closing gaps: the record right
      // behind the principal gets 2, the next 3.
      set_number(record, field::marriage_sequence, place_in_group + 1);
      set_number(record, field::principal, renumbered(group.front()));
    }
    for (const charts::Field f : {field::marriage_place, field::birth_place, field::death_place}) {
      const int k = number(record, f);
      // count is asked first because place_map[k] alone would insert a missing key. A place number
      // outside the file becomes 0.
      if (k != 0) set_number(record, f, place_map.count(k) ? place_map[k] : 0);
    }
    // Chains are copied as their persons come up, so the note file follows the new person order,
    // and notes that no chain reaches are left behind.
    if (const int start = number(record, field::note_start); start != 0) set_number(record, field::note_start, copy_chain(start));
    result.persons.push_back(std::move(record));
    // The identities list may be shorter than the persons; a record beyond its end gets an empty
    // identity.
    result.identities.push_back(old - 1 < static_cast<int>(db.identities.size()) ? db.identities[static_cast<std::size_t>(old - 1)]
                                                                               : Identity{});
    if (old != n) outcome.moved.push_back({old, n});
  }
  result.places_rewritten = result.places != db.places;
  result.notes_rewritten = result.notes != db.notes;
  // The loop ran in new number order, while Outcome promises old number order.
  std::sort(outcome.moved.begin(), outcome.moved.end(), [](const Move& a, const Move& b) { return a.old_number < b.old_number; });
  const std::size_t dropped_places = db.places.size() - result.places.size();
  const std::size_t dropped_notes = db.notes.size() - result.notes.size();
  outcome.description = "reorganise: " + std::to_string(outcome.moved.size()) + " persons renumbered, " +
                        std::to_string(dropped_places) + " places and " + std::to_string(dropped_notes) +
                        " note records dropped";
  // With parents placed first, only a cycle can still leave a parent numbered not below its child.
  // The check runs on the result, so the notice gives the new number.
  if (const int n = first_out_of_sequence(result); n != 0)
    outcome.notices.push_back(who(result, n) + " is his or her own ancestor through the parent links, which no order can mend");
  // Must come last, as the comparisons and dropped counts above still need the old files.
  db = std::move(result);
  return outcome;
}

}  // namespace editing
