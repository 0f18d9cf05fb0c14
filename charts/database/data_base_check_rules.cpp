// The rules of the data base check. Each reads a field as the charts read it (records.h, the
// person table's loading rule, the note pad chain of the chart frame) and says what the charts
// would meet there, or step over without a word.
#include "charts/database/data_base_check_rules.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "charts/database/data_base_check_fields.h"
#include "charts/database/person_table.h"
#include "console/console.h"

namespace charts {

// Any number gives a full-length record: bytes past the end of what was read stay code 0, and so
// does the whole record for n below 1 or past the end. With 10-byte records and 25 bytes held,
// record 3 starts at 20 and gets 5 bytes followed by 5 zeros.
std::string CheckedFile::record(long n) const {
  std::string r(static_cast<std::size_t>(record_length), '\0');
  if (n < 1) return r;
  const std::size_t start = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(record_length);
  if (start < bytes.size()) bytes.copy(r.data(), r.size(), start);
  return r;
}

// Unlike record(), nothing is padded here: a short last record comes back short. The control
// character rule depends on that, because padding of code 0 would otherwise count as control
// characters of the data.
std::string CheckedFile::stored(long n) const {
  if (n < 1) return "";
  const std::size_t start = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(record_length);
  return start < bytes.size() ? bytes.substr(start, static_cast<std::size_t>(record_length)) : "";
}

namespace {

using namespace field_checks;

// The chart frame shows at most 10 lines of a note pad; note numbers have four digits.
constexpr int kMaxNoteLines = 10;
constexpr int kLastNoteRecord = 9999;

// Record counts are long while findings and the summary hold int, so a count too large for int is
// held at the greatest int instead of wrapping to a negative one.
int capped(long n) { return static_cast<int>(std::min<long>(n, std::numeric_limits<int>::max())); }

// The verb is part of the result, so callers append only the rest of the sentence: 5 and 5 give
// "record 5 is", 5 and 9 give "records 5 to 9 are".
std::string records_range(long first, long last) {
  if (first == last) return "record " + std::to_string(first) + " is";
  return "records " + std::to_string(first) + " to " + std::to_string(last) + " are";
}

// Applies the rules to one set of files and appends findings in the order met; sorting is left to
// the caller. The person table is loaded first, and the later rules work from records_, links_ and
// count_. An object serves for a single run, since the table vectors and the seen marks are filled
// and never cleared. The files and the result are held by reference and must outlive it.
class Checker {
 public:
  Checker(DataBaseCheck& out, const CheckedFile& persons, const CheckedFile& places, const CheckedFile& notes)
      : out_(out), persons_(persons), places_(places), notes_(notes) {}

  // The record counts come first because the place and note rules compare against them, and
  // load_table must precede the three loops because it sets count_. The later stable sort keeps
  // findings on one field in the order made here: person, then marriage, then spouse.
  void run() {
    out_.person_records = capped(persons_.records());
    out_.place_records = capped(places_.records());
    out_.note_records = capped(notes_.records());
    for (const CheckedFile* f : {&persons_, &places_, &notes_}) check_file(*f);
    load_table();
    for (int n = 1; n <= count_; ++n) check_person(n);
    for (int n = 1; n <= count_; ++n) check_marriage(n);
    for (int n = 1; n <= count_; ++n) check_spouse(n);
  }

 private:
  void add(FindingKind kind, int file, int record, Field field, std::string text) {
    out_.findings.push_back(Finding{kind, file, record, field, std::move(text)});
  }

  // The file is told by its address, so f must be one of the three members themselves; a copy
  // would be taken for the note file.
  int file_number(const CheckedFile& f) const {
    return &f == &persons_ ? kPersonFile : &f == &places_ ? kPlaceFile : kNoteFile;
  }

  void check_file(const CheckedFile& f) {
    const int number = file_number(f);
    if (f.missing) {
      add(FindingKind::missing_file, number, 0, {0, 0}, "the file is missing; the charts program would create it empty");
      return;
    }
    const std::size_t length = static_cast<std::size_t>(f.record_length);
    // The remainder is taken of the file's size, not of the bytes held, which may stop at the
    // reading limit. A 250-byte file of 100-byte records leaves 50, so its last record is a short
    // one.
    if (static_cast<std::size_t>(f.size) % length == 0) return;
    add(FindingKind::file_length, number, capped(f.records()), {0, 0},
        "the file is " + std::to_string(f.size) + " bytes, not a whole number of " + std::to_string(length) +
            "-byte records; this last record is short and reads as padded with code 0");
  }

  // The person table's rule: the leading run of records whose person number is their own
  // record number, at most 999.
  void load_table() {
    // An unused entry at index 0 in both vectors lets person n stand at index n.
    records_.emplace_back();
    links_.emplace_back();
    const long total = persons_.records();
    // The first record with a wrong number ends the table, even when later ones are right: numbers
    // 001, 002, 004, 004 give count_ 2 and a finding at record 3, and record 4 is not looked at.
    for (int n = 1; n <= kMaxPersons && n <= total; ++n) {
      std::string record = persons_.record(n);
      int number = 0;
      const bool in_table = plain_digits(record, person_field::number, number)
                                ? number == n
                                : console::number_of(field_text(record, person_field::number)) == n;
      if (!in_table) break;
      // The links are taken before the record is moved into records_ below; after the move the
      // local string no longer holds the data.
      links_.push_back(Links{link_of(record, person_field::spouse), link_of(record, person_field::principal),
                             is_additional_marriage(record)});
      records_.push_back(std::move(record));
      count_ = n;
    }
    out_.person_count = count_;
    if (total == 0) {
      add(FindingKind::empty_data_base, kPersonFile, 0, {0, 0}, "the file holds no record: the data base is empty");
    } else if (count_ < total && count_ < kMaxPersons) {
      const int stop = count_ + 1;
      const std::string shown = quoted(field_text(persons_.record(stop), person_field::number));
      const std::string table = count_ == 0 ? "the person table holds nobody, so the data base reads as empty"
                                            : "the person table ends at person " + std::to_string(count_);
      // The finding names the record that stopped the loop, and the range runs from there to the
      // file's last record, since none of those can be reached as a person.
      add(FindingKind::person_number, kPersonFile, stop, person_field::number,
          shown + " is not the record's own number " + std::to_string(stop) + ": " + table + "; " +
              records_range(stop, total) + " not read");
    } else if (count_ == kMaxPersons && total > kMaxPersons) {
      // The finding is placed at record 1000, so it sorts behind the findings of persons 1 to 999.
      add(FindingKind::past_last_person, kPersonFile, kMaxPersons + 1, {0, 0},
          records_range(kMaxPersons + 1, total) + " past person 999 and not read");
    }
  }

  // No range test is made here, so n must lie between 1 and count_; callers compare a link with
  // count_ before they come here.
  const std::string& person_record(int n) const { return records_[static_cast<std::size_t>(n)]; }

  // What the marriage and spouse rules read of every person, read once.
  struct Links {
    // This is 0 for no spouse, but it may also be greater than count_; the value is kept as read,
    // so each user tests the range before using it as an index.
    int spouse = 0;
    int principal = 0;
    bool additional = false;
  };
  const Links& links(int n) const { return links_[static_cast<std::size_t>(n)]; }

  // True the first time a record number is met; note and place numbers are at most 9999.
  static bool first_time(std::vector<bool>& seen, int k) {
    const std::size_t i = static_cast<std::size_t>(k);
    // Growth at least doubles, so rising numbers do not resize each time: with 4 entries, number 5
    // makes 8 (the larger of 6 and 8), and number 20 makes 21.
    if (i >= seen.size()) seen.resize(std::max(i + 1, seen.size() * 2), false);
    if (seen[i]) return false;
    seen[i] = true;
    return true;
  }

  // A person link as the table reads it (person_link), with what is wrong with its field.
  int check_link(int n, Field f) {
    const std::string& record = person_record(n);
    const std::string text = field_text(record, f);
    // Both "000" and blanks mean no link and pass without a finding here. A blank principal number
    // is taken up later by check_marriage.
    if (text == "000" || is_blank(text)) return 0;
    const int value = link_of(record, f);
    if (!is_digits(text)) {
      if (value == 0) {
        add(FindingKind::damaged_link, kPersonFile, n, f, quoted(text) + " is not a person number and reads as none");
        return 0;
      }
      // An odd but readable number does not end the check: it may get a second finding below for
      // pointing past the last person.
      add(FindingKind::odd_number, kPersonFile, n, f, quoted(text) + " is not a plain number; it reads as " + std::to_string(value));
    }
    if (value > count_) {
      add(FindingKind::link_past_end, kPersonFile, n, f,
          std::to_string(value) + " is past the last person, " + std::to_string(count_) + ", and reads as none");
    }
    // A number past the last person is returned unchanged, not as 0, so the caller must still
    // compare it with count_.
    return value;
  }

  void check_person(int n) {
    // The unpadded bytes serve the control character tests, while values are read from the padded
    // table record.
    const std::string stored = persons_.stored(n);
    for (Field f : {person_field::marriage_sequence, person_field::name}) check_text(kPersonFile, n, f, stored);
    // A control character gets its own finding and the code is then not judged again, so one bad
    // byte does not yield two findings. The dates below follow the same rule.
    if (!check_text(kPersonFile, n, person_field::sex, stored)) {
      // Blank is a sex not recorded; the charts show any other code as a blank too.
      const std::string sex = field_text(person_record(n), person_field::sex);
      if (sex != "1" && sex != "2" && sex != " ")
        add(FindingKind::sex_code, kPersonFile, n, person_field::sex,
            quoted(sex) + " is not a sex code (\"1\" male, \"2\" female, blank not recorded): the charts show it as not recorded");
    }
    for (Field f : {person_field::marriage_date, person_field::birth_date, person_field::death_date}) {
      if (check_text(kPersonFile, n, f, stored)) continue;
      const std::string date = field_text(person_record(n), f);
      if (!is_blank(date) && !is_date(date))
        add(FindingKind::date_form, kPersonFile, n, f, quoted(date) + " is not a date DDMMMYYYY such as 04JUL1776");
    }
    for (Field f : {person_field::father, person_field::mother}) {
      const int parent = check_link(n, f);
      // A person's own number counts as not below. For person 5, a parent of 5 or 9 is reported
      // and 4 is not; a number past count_ is left out because check_link has already reported it.
      if (parent >= n && parent <= count_)
        add(FindingKind::parent_not_below, kPersonFile, n, f,
            std::to_string(parent) + " is not below the person's own number " + std::to_string(n) +
                ": the data base is out of sequence");
      check_parent_sex(n, f, parent);
    }
    // The results of these two calls are dropped: they are made for their findings, and the
    // marriage and spouse rules take the values from links_.
    check_link(n, person_field::spouse);
    check_link(n, person_field::principal);
    for (Field f : {person_field::marriage_place, person_field::birth_place, person_field::death_place}) check_place(n, f);
    check_note_start(n);
  }

  // A blank sex is not recorded and fits either parent; only the other sex does not.
  void check_parent_sex(int n, Field f, int parent) {
    // With no parent, or one past the table, there is no record whose sex could be read.
    if (parent < 1 || parent > count_) return;
    const bool father = f.position == person_field::father.position;
    const std::string sex = field_text(person_record(parent), person_field::sex);
    if (sex != (father ? "2" : "1")) return;
    add(FindingKind::parent_sex, kPersonFile, n, f,
        "person " + std::to_string(parent) + ", " + quoted(table_name(field_text(person_record(parent), person_field::name))) +
            (father ? ", is recorded as a woman (sex code \"2\")" : ", is recorded as a man (sex code \"1\")"));
  }

  // A control character in a text field; true when there was one.
  bool check_text(int file, int record, Field f, const std::string& stored) {
    const std::string_view raw = stored_field(stored, f);
    // A field wholly past the end of a short record is an empty view, for which none_of is true,
    // so it gives no finding.
    if (std::none_of(raw.begin(), raw.end(), is_control)) return false;
    add(FindingKind::control_character, file, record, f, quoted(without_trailing_blanks(std::string(raw))) + " holds a control character");
    return true;
  }

  void check_place(int n, Field f) {
    const std::string& record = person_record(n);
    const std::string text = field_text(record, f);
    if (text == "0000" || is_blank(text)) return;
    const int value = value_of(record, f);
    if (!is_digits(text)) {
      add(FindingKind::odd_number, kPersonFile, n, f,
          quoted(text) + (value > 0 ? " is not a plain number; it reads as " + std::to_string(value)
                                    : std::string(" is not a place number and reads as none")));
    }
    // A field that reads as no place has been reported above where it was not plain digits, and
    // there is no place record to look up.
    if (value <= 0) return;
    if (value > out_.place_records) {
      add(FindingKind::place_past_end, kPersonFile, n, f,
          std::to_string(value) + " is past the last place, " + std::to_string(out_.place_records) +
              ", and reads as blanks");
      return;
    }
    // Many persons may share a place, so its name is checked at the first reference. Places that
    // no person in the table refers to are not checked.
    if (first_time(places_seen_, value)) check_text(kPlaceFile, value, place_field::name, places_.stored(value));
  }

  void check_note_start(int n) {
    const std::string& record = person_record(n);
    const std::string text = field_text(record, person_field::note_start);
    // Only "0000" stands for no note pad here. Blanks, unlike in a place field, go on to the range
    // test below.
    if (text == "0000") return;
    const int start = value_of(record, person_field::note_start);
    if (start < 1 || start > kLastNoteRecord) {
      // The chart frame writes the note pad block's opening rule before it reads the number.
      add(FindingKind::odd_number, kPersonFile, n, person_field::note_start,
          quoted(text) + " is not a note number: the note pad block shows its opening rule alone");
      return;
    }
    if (!is_digits(text))
      add(FindingKind::odd_number, kPersonFile, n, person_field::note_start,
          quoted(text) + " is not a plain number; it reads as " + std::to_string(start));
    follow_note_chain(n, start);
  }

  // The chain as the chart frame walks it, one line past the 10 it shows, so that a longer
  // chain and a loop among its first lines are both seen.
  void follow_note_chain(int n, int start) {
    // Each round tests the note number for the file's end, then for a repeat, then for length, and
    // only then reads the record. No more than 11 rounds are possible, so a looping chain cannot
    // hold the check up.
    std::vector<int> chain;
    int note = start;
    int from = 0;  // the note record whose next number led here; 0 for the note pad start
    for (;;) {
      if (note > out_.note_records) {
        note_past_end(n, from, note);
        return;
      }
      // A chain 5, 6, 5 is reported with from 6 and note 5. This test precedes the length test, so
      // a tenth note leading back to the first is a loop, while a loop of more than 10 notes is
      // reported as a long chain.
      if (std::find(chain.begin(), chain.end(), note) != chain.end()) {
        add(FindingKind::note_chain_loop, kPersonFile, n, person_field::note_start,
            "the note pad chain from note " + std::to_string(start) + " loops: note " + std::to_string(from) +
                " leads back to note " + std::to_string(note));
        return;
      }
      chain.push_back(note);
      // The size exceeds 10 when the eleventh note is added. That note is reported as the first
      // one not shown, and its own record is not checked on this person's account.
      if (static_cast<int>(chain.size()) > kMaxNoteLines) {
        add(FindingKind::note_chain_long, kPersonFile, n, person_field::note_start,
            "the note pad chain from note " + std::to_string(start) + " is longer than 10 lines: note " +
                std::to_string(note) + " and those after it are not shown");
        return;
      }
      check_note_record(note);
      const int next = value_of(notes_.record(note), note_field::next);
      // A next number outside 1-9999 ends the chain normally; check_note_record above has already
      // reported a field there that is neither digits nor blank.
      if (next < 1 || next > kLastNoteRecord) return;
      from = note;
      note = next;
    }
  }

  void note_past_end(int n, int from, int note) {
    const std::string past = std::to_string(note) + " is past the last note record, " + std::to_string(out_.note_records);
    // The finding goes where the wrong number stands. From the start field, it is given for the
    // person concerned; from a note's next number, it is given once for that note, however many
    // note pads pass through it.
    if (from == 0) {
      add(FindingKind::note_past_end, kPersonFile, n, person_field::note_start, past + ": the note pad shows one blank line");
    } else if (first_time(notes_past_end_, from)) {
      add(FindingKind::note_past_end, kNoteFile, from, note_field::next, past + ": the note pad ends with a blank line");
    }
  }

  void check_note_record(int k) {
    // Note pads of several persons can run into the same notes, so a record already judged is
    // passed over.
    if (!first_time(notes_seen_, k)) return;
    const std::string stored = notes_.stored(k);
    check_text(kNoteFile, k, note_field::text, stored);
    const std::string record = notes_.record(k);
    const std::string text = field_text(record, note_field::next);
    if (is_digits(text) || is_blank(text)) return;
    const int next = field_value(record, note_field::next);
    add(FindingKind::odd_number, kNoteFile, k, note_field::next,
        quoted(text) + (next >= 1 && next <= kLastNoteRecord
                            ? " is not a plain number; it reads as " + std::to_string(next)
                            : std::string(" is not a note number and ends the note pad")));
  }

  // The individual a record stands for, as the relationship finder knows it.
  int principal_of(int n) const {
    // Only one step is followed: the principal's own principal number is not looked at. A
    // principal of 0 or past count_ makes the record stand for itself.
    const int p = links(n).principal;
    return p >= 1 && p <= count_ ? p : n;
  }

  // Record n is an additional marriage record of the individual whose principal record is p.
  bool is_marriage_record_of(int n, int p) const {
    return links(n).additional && links(n).principal == p;
  }

  void check_marriage(int n) {
    const std::string& record = person_record(n);
    const std::string text = field_text(record, person_field::principal);
    const int p = links(n).principal;
    if (!links(n).additional) {
      // A principal record holds 000; the names scan and the descendants chart act on any other.
      if (text != "000" && (is_blank(text) || (is_digits(text) && p <= count_)))
        add(FindingKind::marriage_record, kPersonFile, n, person_field::principal,
            quoted(text) + " on a principal record (marriage sequence " +
                quoted(field_text(record, person_field::marriage_sequence)) + "), which holds \"000\"");
      return;
    }
    const std::string additional =
        "an additional marriage record (marriage sequence " + quoted(field_text(record, person_field::marriage_sequence)) + ")";
    if (p == 0) {
      // When the principal reads as 0 from any other text, check_link has already reported a
      // damaged link, so nothing is added.
      if (text == "000" || is_blank(text))
        add(FindingKind::marriage_record, kPersonFile, n, person_field::principal, additional + " that names no principal record");
      return;
    }
    if (p > count_) return;
    if (p >= n) {
      add(FindingKind::marriage_record, kPersonFile, n, person_field::principal,
          std::to_string(p) + " does not come before " + additional);
      return;
    }
    // The records between must all be marriage records of the same principal. With principal 4 and
    // record 7, records 5 and 6 are tested; if 5 belongs to someone else, it is named and the
    // search stops.
    for (int r = p + 1; r < n; ++r) {
      if (is_marriage_record_of(r, p)) continue;
      add(FindingKind::marriage_record, kPersonFile, n, person_field::principal,
          additional + " not directly behind its principal record " + std::to_string(p) + ": record " +
              std::to_string(r) + " lies between them");
      break;
    }
    // The descendants chart joins a further marriage's children only under the same name.
    const std::string name = table_name(field_text(record, person_field::name));
    const std::string principal_name = table_name(field_text(person_record(p), person_field::name));
    if (name != principal_name)
      add(FindingKind::marriage_record, kPersonFile, n, person_field::name,
          quoted(name) + " is not the name of its principal record " + std::to_string(p) + ", " + quoted(principal_name));
  }

  // The spouse's principal record, its additional marriage records and the record named:
  // one of them names this person (any record of this person's) as spouse.
  bool names_as_spouse(int spouse, int n) const {
    // Both sides are compared by individual, not by record. If person 10 names 20, it is enough
    // that 20 or its marriage record 21 names 10, or names 11 where 11 is a further marriage
    // record of 10.
    const int individual = principal_of(n);
    std::vector<int> candidates{spouse};
    const int p = principal_of(spouse);
    candidates.push_back(p);
    // The run ends at the first record that is not a marriage record of p. One lying farther off
    // counts only when it is the very record named, which is why spouse itself is a candidate.
    for (int r = p + 1; r <= count_ && is_marriage_record_of(r, p); ++r) candidates.push_back(r);
    return std::any_of(candidates.begin(), candidates.end(), [&](int r) {
      const int named = links(r).spouse;
      // The range test must come first, because principal_of reads links_ at that index.
      return named >= 1 && named <= count_ && principal_of(named) == individual;
    });
  }

  void check_spouse(int n) {
    const int spouse = links(n).spouse;
    // A link past the last person has its finding from check_link and has no entry in links_.
    if (spouse == 0 || spouse > count_) return;
    // Tested before mutuality, so a marriage within one individual gets this finding alone. Record
    // 8 naming its own principal record 5 is caught here, as is record 5 naming 5.
    if (principal_of(spouse) == principal_of(n)) {
      add(FindingKind::self_marriage, kPersonFile, n, person_field::spouse,
          std::to_string(spouse) + (spouse == n ? " is this record itself" : " is a record of the same person") +
              ": a marriage of a person with herself or himself");
      return;
    }
    if (names_as_spouse(spouse, n)) return;
    // The text quotes the spouse number of the record named, although the test above also looked
    // at that person's other records.
    const int named = links(spouse).spouse;
    const std::string whom = "person " + std::to_string(spouse) + ", " +
                             quoted(table_name(field_text(person_record(spouse), person_field::name))) + ", ";
    add(FindingKind::spouse_not_mutual, kPersonFile, n, person_field::spouse,
        whom + (named == 0 ? std::string("names no spouse") : "names spouse " + std::to_string(named) + ", not this person"));
  }

  DataBaseCheck& out_;
  const CheckedFile& persons_;
  const CheckedFile& places_;
  const CheckedFile& notes_;
  std::vector<std::string> records_;  // person records 1 to count_ as the table reads them
  // Entries run parallel to records_ under the same index and must be added together with them.
  std::vector<Links> links_;
  int count_ = 0;
  // Places and notes have separate marks because their record numbers overlap: place 12 and note
  // 12 are different records.
  std::vector<bool> places_seen_;
  std::vector<bool> notes_seen_;
  // Indexed by the note whose next number is wrong, not by the missing note it points to.
  std::vector<bool> notes_past_end_;
};

}  // namespace

// Findings are appended unsorted to whatever data_check holds, and check_data_base sorts them
// afterwards. The checker lives for this one call, so its references to the arguments do not
// outlast them.
void check_files(DataBaseCheck& data_check, const CheckedFile& persons, const CheckedFile& places,
                   const CheckedFile& notes) {
  Checker(data_check, persons, places, notes).run();
}

}  // namespace charts
