// The presumed-living rule over the person records, and the withheld copies of the records of
// the living that the record readers hand out instead of the data base's.
#include "charts/database/living.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <tuple>

#include "charts/database/person_table.h"
#include "charts/database/records.h"

namespace charts {
namespace {

namespace field = person_field;

// By person number: the record to hand out instead of the data base's; empty for none.
std::vector<std::string> withheld_records;

// The members stand in year, month, day order because the defaulted comparison goes through them
// as declared. Days are only compared, so one that no calendar has, such as 31 February, does no
// harm.
struct Day {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const Day&) const = default;
};

// False for empty text, so callers may pass it straight to stoi. The character is taken as
// unsigned because isdigit is undefined for the negative values that bytes above 127 can have.
bool digits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

int month_of(std::string text) {
  static constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::size_t m = 0; m < kMonths.size(); ++m)
    if (text == kMonths[m]) return static_cast<int>(m) + 1;
  return 0;
}

// The latest day a date field may mean; nothing for a field without a year. A year stands in
// the field's last four characters, or as the last run of four digits of a date written as
// text ("H\x94st 1901").
std::optional<Day> latest_day(const std::string& field) {
  // A year in characters 6 to 9 wins. Otherwise the scan moves its end leftwards and takes four
  // digits not followed by another: "1901 ca. " fails at each end down to 4, then gives 1901.
  std::optional<int> year;
  if (field.size() >= 9 && digits(field.substr(5, 4))) year = std::stoi(field.substr(5, 4));
  for (std::size_t i = field.size(); !year && i >= 4; --i)
    if (digits(field.substr(i - 4, 4)) && (i == field.size() || !std::isdigit(static_cast<unsigned char>(field[i]))))
      year = std::stoi(field.substr(i - 4, 4));
  if (!year) return std::nullopt;
  // Starts at the year's last day and is narrowed only by what can be read: "  JUL1950" becomes 31
  // July 1950, "12JUL1950" becomes 12 July. A day padded with a blank, " 5JUL1950", fails the
  // digit test and stays 31.
  Day day{*year, 12, 31};
  if (field.size() >= 9 && digits(field.substr(5, 4))) {
    if (const int m = month_of(field.substr(2, 3)); m > 0) {
      day.month = m;
      if (digits(field.substr(0, 2)) && std::stoi(field.substr(0, 2)) >= 1) day.day = std::min(31, std::stoi(field.substr(0, 2)));
    }
  }
  return day;
}

// "MM-DD-YYYY" as a day.
Day day_of_today(const std::string& today) {
  // Text of another length leaves the day all zero, and every dated person then counts as recent.
  // Ten characters must hold numbers in the three places, since stoi throws otherwise.
  Day day;
  if (today.size() == 10) std::tie(day.month, day.day, day.year) = std::tuple(std::stoi(today.substr(0, 2)),
                                                                             std::stoi(today.substr(3, 2)),
                                                                             std::stoi(today.substr(6, 4)));
  return day;
}

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The individual record n belongs to: its principal record for an additional marriage
// record that names one, else itself.
int principal_of(int n, const std::string& record) {
  // Only one step is followed: a principal that is itself an additional marriage record is
  // refused. The answer is therefore always its own principal, which lets presumed_living use
  // `of(n) == n` to pick one record per individual.
  if (!is_additional_marriage(record)) return n;
  const int p = person_link(record, field::principal);
  if (p < 1 || p > person_count || p == n || is_additional_marriage(read_person_record(p))) return n;
  return p;
}

// Overwrites exactly the field's width, cutting or padding the text, so neighbouring fields keep
// their places. A record too short for the field is first filled up with blanks.
void put(std::string& record, Field f, const std::string& text) {
  const std::size_t at = static_cast<std::size_t>(f.position - 1);
  if (record.size() < at + static_cast<std::size_t>(f.width)) record.resize(at + static_cast<std::size_t>(f.width), ' ');
  std::string value = text;
  value.resize(static_cast<std::size_t>(f.width), ' ');
  record.replace(at, value.size(), value);
}

}  // namespace

const char* living_shown_name(LivingShown shown) {
  switch (shown) {
    case LivingShown::show: return "show";
    case LivingShown::names: return "names";
    case LivingShown::hide: return "hide";
  }
  return "show";
}

std::vector<bool> presumed_living(int years, const std::string& today) {
  const int count = person_count;
  const std::size_t size = static_cast<std::size_t>(count) + 1;
  std::vector<std::string> records(size);
  std::vector<int> owner(size, 0);
  for (int n = 1; n <= count; ++n) records[static_cast<std::size_t>(n)] = read_person_record(n);
  for (int n = 1; n <= count; ++n) owner[static_cast<std::size_t>(n)] = principal_of(n, records[static_cast<std::size_t>(n)]);
  // Gives 0 for no link or a number outside the table, which callers must test before following
  // it.
  const auto of = [&](int n) { return n >= 1 && n <= count ? owner[static_cast<std::size_t>(n)] : 0; };

  // By individual: a death recorded, the birth, and the latest marriage or child's birth.
  std::vector<bool> died(size, false);
  std::vector<std::optional<Day>> born(size), latest_event(size);
  const auto later = [](std::optional<Day>& kept, const std::optional<Day>& day) {
    if (day && (!kept || *kept < *day)) kept = day;
  };
  for (int n = 1; n <= count; ++n) {
    const std::string& r = records[static_cast<std::size_t>(n)];
    const std::size_t i = static_cast<std::size_t>(of(n));
    // Any text in the field counts as a death, even without a readable year, and on any of the
    // individual's records.
    if (!blank(field_text(r, field::death_date))) died[i] = true;
    if (of(n) == n) born[i] = latest_day(field_text(r, field::birth_date));
    later(latest_event[i], latest_day(field_text(r, field::marriage_date)));
  }
  for (int n = 1; n <= count; ++n) {
    if (of(n) != n) continue;
    const std::optional<Day> birth = born[static_cast<std::size_t>(n)];
    for (const int parent : {of(person(n).father), of(person(n).mother)})
      if (parent != 0) later(latest_event[static_cast<std::size_t>(parent)], birth);
  }
  const Day now = day_of_today(today);
  // The comparison is strict: with 100 years, a birth on 31 July 1950 is recent up to 30 July 2050
  // and no longer on the 31st.
  const auto recent = [&](const Day& day) { return Day{day.year + years, day.month, day.day} > now; };

  std::vector<bool> living(size, false), undated(size, false);
  for (int n = 1; n <= count; ++n) {
    // The dead are left out of `undated` too, so the passing on below can never mark them living.
    if (of(n) != n || died[static_cast<std::size_t>(n)]) continue;
    const std::size_t i = static_cast<std::size_t>(n);
    if (born[i]) living[i] = recent(*born[i]);
    else if (latest_event[i]) living[i] = recent(*latest_event[i]);
    else undated[i] = true;
  }
  // The undated take it from a child or spouse presumed living, who may be undated too.
  for (bool changed = true; changed;) {
    // Repeats until a pass changes nothing, since a newly marked person may in turn mark a parent
    // or spouse. It ends because entries only ever turn from false to true.
    changed = false;
    for (int n = 1; n <= count; ++n) {
      if (of(n) == 0 || !living[static_cast<std::size_t>(of(n))]) continue;
      for (const int parent : {of(person(n).father), of(person(n).mother)}) {
        if (parent != 0 && undated[static_cast<std::size_t>(parent)] && !living[static_cast<std::size_t>(parent)]) {
          living[static_cast<std::size_t>(parent)] = true;
          changed = true;
        }
      }
    }
    for (int n = 1; n <= count; ++n) {
      const int a = of(n), b = of(person(n).spouse);
      if (a == 0 || b == 0) continue;
      // Tried both ways, as the link may stand in only one spouse's record.
      for (const auto& [one, other] : {std::pair{a, b}, std::pair{b, a}}) {
        if (living[static_cast<std::size_t>(other)] && undated[static_cast<std::size_t>(one)] &&
            !living[static_cast<std::size_t>(one)]) {
          living[static_cast<std::size_t>(one)] = true;
          changed = true;
        }
      }
    }
  }
  std::vector<bool> by_record(size, false);
  for (int n = 1; n <= count; ++n) by_record[static_cast<std::size_t>(n)] = living[static_cast<std::size_t>(of(n))];
  return by_record;
}

std::vector<bool> withhold_living(LivingShown shown, int years, const std::string& today) {
  // Must come first: presumed_living reads through as_withheld, and records withheld earlier would
  // show their birth dates blank.
  reset_living();
  std::vector<bool> living = presumed_living(years, today);
  if (shown == LivingShown::show) return living;
  const int count = person_count;
  withheld_records.assign(static_cast<std::size_t>(count) + 1, std::string());
  const std::string no_date(9, ' '), no_number = "0000";
  for (int n = 1; n <= count; ++n) {
    const bool own = living[static_cast<std::size_t>(n)];
    const int spouse = person(n).spouse;
    // A dead person with a living spouse loses only the marriage date and place, keeping birth,
    // death and note pad.
    const bool spouse_living = spouse >= 1 && spouse <= count && living[static_cast<std::size_t>(spouse)];
    if (!own && !spouse_living) continue;
    std::string record = read_person_record(n);
    put(record, field::marriage_date, no_date);
    // Number 0 is what read_place and read_note_record answer with blanks.
    put(record, field::marriage_place, no_number);
    if (own) {
      for (const Field f : {field::birth_date, field::death_date}) put(record, f, no_date);
      for (const Field f : {field::birth_place, field::death_place, field::note_start}) put(record, f, no_number);
      if (shown == LivingShown::hide) {
        put(record, field::name, kLivingName);
        // The table was filled before this and is not read again from the records, so the name has
        // to be replaced here as well.
        person_table[static_cast<std::size_t>(n)].name = kLivingName;
      }
    }
    withheld_records[static_cast<std::size_t>(n)] = std::move(record);
  }
  return living;
}

void reset_living() { withheld_records.clear(); }

const std::string& as_withheld(int n, const std::string& record) {
  // Record number 0, which the sequential reader leaves behind, and every number while nothing is
  // withheld give back the caller's record. The result is a reference, so a withheld one lasts
  // only until the next withhold_living or reset_living.
  if (n < 1 || static_cast<std::size_t>(n) >= withheld_records.size()) return record;
  const std::string& withheld = withheld_records[static_cast<std::size_t>(n)];
  return withheld.empty() ? record : withheld;
}

}  // namespace charts
