// The data base check: every problem in the person, place and note pad files that the charts
// would meet, or step over without a word, as findings with their record and field. The files
// are read as the charts read them (records.h), but only ever opened for reading: a missing
// file is reported, never created.
#pragma once
#include <string>
#include <vector>

#include "charts/database/records.h"

namespace charts {

enum class FindingKind {
  missing_file,       // a place or note pad file that is not there (the charts create it empty)
  empty_data_base,    // no person 1: the charts say the data base is empty
  file_length,        // not a whole number of records: the last one is padded with code 0
  person_number,      // the record whose person number ends the person table early
  past_last_person,   // records behind person 999, which the person table never holds
  damaged_link,       // a father, mother, spouse or principal number that reads as none
                      // though it is not "000" (not a number, or outside 1-999)
  link_past_end,      // a person link to a number past the last person of the table
  odd_number,         // a number field that is not plain digits (or blanks): shown as it reads
  parent_not_below,   // a father or mother number not below the person's own: out of sequence
  spouse_not_mutual,  // the spouse's records do not name this person as spouse
  marriage_record,    // an additional marriage record not directly behind its principal record,
                      // without one, or named otherwise; a principal record naming a principal
  place_past_end,     // a place number past the last place record
  note_past_end,      // a note pad start or next note number past the last note record
  note_chain_long,    // a note pad chain longer than the 10 lines the charts show
  note_chain_loop,    // a note pad chain that comes back to one of its own records
  date_form,          // a date that is neither blank nor DDMMMYYYY
  control_character,  // a name, date, code, place or note text holding a control character
  sex_code,           // a sex code other than "1", "2" or blank (not recorded)
  parent_sex,         // a father recorded as a woman, or a mother recorded as a man
  self_marriage,      // a marriage of two records of one person
};

struct Finding {
  FindingKind kind;
  int file = kPersonFile;  // kPersonFile, kPlaceFile or kNoteFile
  int record = 0;          // record number in that file; 0 for the file as a whole
  Field field{0, 0};       // the field of that record; width 0 for the record or file as a whole
  // What is wrong, in code page 437; control characters of the data are written as \xNN.
  std::string text;
};

struct DataBaseCheck {
  // "NAME: reason" for each data base file that exists but cannot be read; when any is given,
  // nothing else is checked. A missing person file is one of them.
  std::vector<std::string> unreadable;
  int person_count = 0;    // the persons the person table would hold
  int person_records = 0;  // records in the files, a short last record counted
  int place_records = 0;
  int note_records = 0;
  // In the order person file, place file, note pad file; then by record, then by field.
  std::vector<Finding> findings;
};

// Checks the person, place and note pad files named in the settings, looked for in `folder`
// (drive letters mapped as the charts map them, console::host_path). Reads each file once
// with a read-only open; creates and changes nothing, and leaves the console's files alone.
DataBaseCheck check_data_base(const std::string& folder = ".");

// True for a finding that makes a person link read as none: a damaged link, or one past the
// last person. Who exports the data base leaves such a link out.
bool is_damaged_link(const Finding& finding);
// True when the check found the person link `field` (father, mother, spouse, principal)
// of person record `record` to be damaged.
bool link_is_damaged(const DataBaseCheck& data_check, int record, Field field);

// "father number", "name", "next note number", ... : the field's name in its file's layout.
std::string field_name(int file, Field field);
// One line for a finding: "KINROL.DB1 record 7, father number: " and its text (file names as
// in the settings), in code page 437.
std::string finding_line(const Finding& finding);
// "31 person records, 12 places, 40 note records: 3 problems found" (or "no problems found");
// the person records are those of the person table, additional marriage records included.
std::string summary_line(const DataBaseCheck& data_check);

}  // namespace charts
