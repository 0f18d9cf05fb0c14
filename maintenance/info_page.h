// INFO of KINROL-M's main menu: a page of facts about the data base and the program.
#pragma once
#include <string>
#include <vector>

namespace maintenance {

// Facts about the data base of the current folder, as the charts program reads it.
struct DataBaseFacts {
  int persons = 0;       // individuals: principal records
  int records = 0;       // person records, additional marriage records included
  int marriages = 0;
  int places = 0;        // place records
  int note_lines = 0;    // note pad records
  bool in_sequence = true;
};
DataBaseFacts data_base_facts();

// The page on rows 6-24, then the Esc pause; the working area is blanked afterwards.
void show_info_page();
// The lines of the page (rows 7 on), for the facts and the last changes given.
std::vector<std::string> info_lines(const DataBaseFacts& facts, const std::vector<std::string>& changes);

}  // namespace maintenance
