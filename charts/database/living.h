// Who is presumed living, and the data base read with the details of the living withheld:
// the one rule every page, picture, chart and export that leaves the user's hands keeps.
//
// An individual (a principal record with its additional marriage records) is presumed living
// when no death date is recorded and its birth (or, without one, its latest marriage or a
// child's latest birth) lies less than `years` before today; and, when none of those is
// dated, when a child or a spouse is presumed living. A date counts by the latest day it may
// mean ("  JUL1950" as 31 July 1950), so that a year alone never lets out one still living.
#pragma once
#include <string>
#include <vector>

namespace charts {

enum class LivingShown {
  show,   // everything, as the data base has it
  names,  // the name only: no dates, places or note pad
  hide,   // "Living person" in place of the name too
};
inline constexpr int kLivingYears = 100;
inline constexpr const char* kLivingName = "Living person";

// "show", "names", "hide" and back.
const char* living_shown_name(LivingShown shown);

// On the open data base, its person table loaded and nothing withheld yet: by person number
// 0 to person_count, true for every record of an individual presumed living on `today`
// ("MM-DD-YYYY").
std::vector<bool> presumed_living(int years, const std::string& today);

// From now on, until the state is reset, the person record readers answer for each record of
// an individual presumed living with its dates, places and note pad blank (with `hide` its
// name "Living person", in the person table too), and for a marriage record whose spouse is
// presumed living with the marriage's date and place blank. `show` withholds nothing.
// Returns presumed_living's answer.
std::vector<bool> withhold_living(LivingShown shown, int years, const std::string& today);

// Forgets what withhold_living withheld; for the state reset.
void reset_living();

// The record as the readers give it: the withheld one for record n where there is one.
const std::string& as_withheld(int n, const std::string& record);

}  // namespace charts
