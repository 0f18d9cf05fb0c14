// The stages of a commit: which place and note pad files go in place before and after which
// person file, and the copies that carry a reader over a renumbering.
#include "editing/commit_order.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "charts/database/records.h"
#include "editing/data_base.h"

namespace editing {
namespace {

namespace field = charts::person_field;

// Place and note numbers have four digits.
constexpr int kHighestNumber = 9999;

constexpr charts::Field kPlaceFields[] = {field::marriage_place, field::birth_place, field::death_place};

// A place or note pad file as a reader reads it: record k, or past the end code-0 characters.
class Records {
 public:
  Records(const std::string& bytes, std::size_t length) : bytes_(bytes), length_(length), past_end_(length, '\0') {}
  int count() const { return static_cast<int>(bytes_.size() / length_); }
  std::string_view read(int k) const {
    if (k < 1 || k > count()) return past_end_;
    return std::string_view(bytes_).substr(static_cast<std::size_t>(k - 1) * length_, length_);
  }

 private:
  const std::string& bytes_;
  std::size_t length_;
  std::string past_end_;
};

template <typename Visit>
void each_person_record(std::string_view db1, Visit visit) {
  const std::size_t length = charts::kPersonRecordLength;
  for (std::size_t at = 0; at + length <= db1.size(); at += length) visit(db1.substr(at, length));
}

// The number in field `f` as the charts read it; a field of digits alone, as every writer
// writes it, is read here at once.
int number_in(std::string_view record, charts::Field f) {
  const std::size_t at = static_cast<std::size_t>(f.position - 1), width = static_cast<std::size_t>(f.width);
  if (at + width > record.size()) return charts::field_value(record, f);
  int value = 0;
  for (const char c : record.substr(at, width)) {
    if (c < '0' || c > '9') return charts::field_value(record, f);
    value = value * 10 + (c - '0');
  }
  return value;
}

bool in_range(int k) { return k >= 1 && k <= kHighestNumber; }

// What a person file leads to in one file: for each place number, or each note pad start, the
// records a reader reads from it in order (a note pad chain followed until its next number is
// none or comes back to the chain).
using Chains = std::map<int, std::vector<int>>;

Chains chains_of(const std::string& db1, const Records& file, bool notes) {
  Chains chains;
  each_person_record(db1, [&](std::string_view record) {
    if (!notes) {
      for (const charts::Field f : kPlaceFields)
        if (const int k = number_in(record, f); in_range(k)) chains.try_emplace(k, std::vector<int>{k});
      return;
    }
    const int start = number_in(record, field::note_start);
    if (!in_range(start) || chains.count(start)) return;
    std::vector<int>& chain = chains[start];
    for (int k = start; in_range(k) && std::find(chain.begin(), chain.end(), k) == chain.end();
         k = number_in(file.read(k), charts::note_field::next))
      chain.push_back(k);
  });
  return chains;
}

// The numbers of the records a person file leads to in one file, as a table by number. (A
// chain that meets a record already counted goes on as the walk that counted it went on.)
std::vector<char> numbers_of(const std::string& db1, const Records& file, bool notes) {
  std::vector<char> used(kHighestNumber + 1, false);
  each_person_record(db1, [&](std::string_view record) {
    if (!notes) {
      for (const charts::Field f : kPlaceFields)
        if (const int k = number_in(record, f); in_range(k)) used[static_cast<std::size_t>(k)] = true;
      return;
    }
    for (int k = number_in(record, field::note_start); in_range(k) && !used[static_cast<std::size_t>(k)];
         k = number_in(file.read(k), charts::note_field::next))
      used[static_cast<std::size_t>(k)] = true;
  });
  return used;
}

struct FilePlan {
  // The file in stages 1 and 2: the old or the new file, or (null) one made for the stage.
  const std::string* first_file;
  const std::string* second_file;
  std::string made_first, made_second;
  const std::string& first() const { return first_file ? *first_file : made_first; }
  const std::string& second() const { return second_file ? *second_file : made_second; }
  std::map<int, int> moved;  // place number or note pad start in the new file -> its copy's
  bool no_room = false;
};

FilePlan plan_file(const std::string& now_db1, const std::string& now_bytes, const std::string& next_db1,
                   const std::string& next_bytes, std::size_t length, bool notes) {
  const Records now(now_bytes, length), next(next_bytes, length);
  const std::vector<char> now_used = numbers_of(now_db1, now, notes), next_used = numbers_of(next_db1, next, notes);
  auto reads_alike = [&](int k) { return now.read(k) == next.read(k); };
  auto alike_where = [&](const std::vector<char>& used) {
    for (int k = 1; k <= kHighestNumber; ++k)
      if (used[static_cast<std::size_t>(k)] && !reads_alike(k)) return false;
    return true;
  };
  // The common changes: records added behind (or dropped where nobody follows them).
  FilePlan plan{&next_bytes, &next_bytes, "", "", {}, false};
  if (alike_where(now_used)) return plan;
  plan.first_file = &now_bytes;
  if (alike_where(next_used)) return plan;

  std::string& first = plan.made_first;
  std::string& second = plan.made_second;
  first.assign(now_bytes, 0, static_cast<std::size_t>(now.count()) * length);
  second.assign(next_bytes, 0, static_cast<std::size_t>(next.count()) * length);
  // Record k of `file` becomes `record`; between the old end and it, records read as past the end.
  auto put = [&](std::string& file, int k, std::string_view record) {
    const std::size_t at = static_cast<std::size_t>(k - 1) * length;
    const bool past_end = record.find_first_not_of('\0') == std::string_view::npos;
    if (past_end && at >= file.size()) return;  // reads so already
    if (file.size() < at + length) file.resize(at + length, '\0');
    file.replace(at, length, record);
  };
  int free_from = 1;
  auto free_number = [&] {
    while (free_from <= kHighestNumber &&
           (now_used[static_cast<std::size_t>(free_from)] || next_used[static_cast<std::size_t>(free_from)]))
      ++free_from;
    return free_from <= kHighestNumber ? free_from++ : 0;
  };
  for (const auto& [start, chain] : chains_of(next_db1, next, notes)) {
    const bool clashes = std::any_of(chain.begin(), chain.end(),
                                     [&](int k) { return now_used[static_cast<std::size_t>(k)] && !reads_alike(k); });
    if (!clashes) {
      for (const int k : chain) put(first, k, next.read(k));
      continue;
    }
    std::map<int, int> copy_of;
    for (const int k : chain) {
      const int copy = free_number();
      if (copy == 0) {
        plan.no_room = true;
        return plan;
      }
      copy_of[k] = copy;
    }
    for (const int k : chain) {
      std::string record(next.read(k));
      if (notes)
        if (const auto to = copy_of.find(number_in(record, charts::note_field::next)); to != copy_of.end())
          set_number(record, charts::note_field::next, to->second);
      put(first, copy_of[k], record);
      put(second, copy_of[k], record);
    }
    plan.moved[start] = copy_of[chain.front()];
  }
  plan.first_file = plan.second_file = nullptr;
  return plan;
}

// The person file `db1` with the place numbers and note pad starts of `places` and `notes`
// leading to their copies.
std::string leading_to_copies(const std::string& db1, const std::map<int, int>& places, const std::map<int, int>& notes) {
  std::string result;
  result.reserve(db1.size());
  each_person_record(db1, [&](std::string_view read) {
    std::string record(read);
    for (const charts::Field f : kPlaceFields)
      if (const auto to = places.find(number_in(record, f)); to != places.end()) set_number(record, f, to->second);
    if (const auto to = notes.find(number_in(record, field::note_start)); to != notes.end())
      set_number(record, field::note_start, to->second);
    result += record;
  });
  return result;
}

}  // namespace

CommitOrder commit_order(const RecordFiles& now, const RecordFiles& next) {
  CommitOrder order;
  const FilePlan places = plan_file(now.db1, now.db2, next.db1, next.db2, charts::kPlaceRecordLength, false);
  const FilePlan notes = plan_file(now.db1, now.db4, next.db1, next.db4, charts::kNoteRecordLength, true);
  if (places.no_room || notes.no_room) {
    // The old and the new records do not fit side by side in four-digit numbers (a family of
    // thousands of note lines reorganised or replaced). Refusing would leave such a family
    // without its reorganisation and its replacing import, so the files go in as they will be,
    // the person file last: the change is as whole on the disk as any other (the journal
    // finishes it after a kill), and only a reader that opens the files between these renames,
    // or after a kill there and before the next open, meets the new place and note files with
    // the old person file.
    order.placements = {{"DB2", next.db2}, {"DB4", next.db4}, {"DB1", next.db1}};
    return order;
  }
  // The place and note pad files in place as the stages go on.
  const std::string *placed2 = &now.db2, *placed4 = &now.db4;
  auto place = [&](const char* key, const std::string*& placed, const std::string& bytes) {
    if (bytes == *placed) return;
    order.placements.push_back({key, bytes});
    placed = &bytes;
  };
  const bool copies = !places.moved.empty() || !notes.moved.empty();
  place("DB2", placed2, places.first());
  place("DB4", placed4, notes.first());
  order.placements.push_back({"DB1", copies ? leading_to_copies(next.db1, places.moved, notes.moved) : next.db1});
  if (copies) {
    order.placements.push_back({"", ""});
    place("DB2", placed2, places.second());
    place("DB4", placed4, notes.second());
    order.placements.push_back({"DB1", next.db1});
  }
  if (*placed2 != next.db2 || *placed4 != next.db4) {
    order.placements.push_back({"", ""});
    place("DB2", placed2, next.db2);
    place("DB4", placed4, next.db4);
  }
  return order;
}

}  // namespace editing
