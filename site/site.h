// `kinroll site`: the static web site of a whole family data base, one page per individual,
// the index of names with its search, and each person's charts, in a folder that works from
// the file system and from any web server.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "charts/database/living.h"
#include "drawing/module/functions.h"

namespace site {

struct SiteRequest {
  std::filesystem::path output;  // the site's folder
  std::string title;             // UTF-8; empty for the default title
  bool force = false;            // replace an existing site in `output`
  int generations = 0;           // the depth of every chart; 0 for each chart's own
  // What the site shows of a person presumed living (charts/database/living.h).
  charts::LivingShown living = charts::LivingShown::names;
  int living_years = charts::kLivingYears;
  // Folders the site may neither lie in nor contain: the data base's.
  std::vector<std::filesystem::path> protected_folders;
  // The drawing code for the person pages' pedigrees: drawing::linked_functions(), or the
  // program's drawing module, which the site itself does not load.
  const drawing::Functions* drawing = nullptr;
};

struct SiteSummary {
  int persons = 0;  // individuals with a page
  int files = 0;
  std::uintmax_t bytes = 0;
  std::vector<std::string> kept;  // what the folder held that no site wrote, kept in it
};

inline constexpr const char* kDefaultTitle = "Family tree";

// Writes the site of the data base that is open (its person table loaded) to request.output,
// through a temporary folder renamed at the end. Failures end with console::ProgramEnd.
SiteSummary write_site(const SiteRequest& request);

}  // namespace site
