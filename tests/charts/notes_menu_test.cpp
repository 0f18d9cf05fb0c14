// NOTES in a chart menu, through the whole program: YES ends the next chart with the
// selected person's note pad block, on the screen and on the Diskette-File; NO leaves it out.
#include <filesystem>
#include <string>
#include <vector>

#include "charts/shell/settings.h"
#include "tests/support/frame_support.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

class NotesMenuTest : public KinrollTest {};

TEST_F(NotesMenuTest, YesEndsTheChartWithTheNotePadBlockAndNoLeavesItOut) {
  write_options_file();
  Database db;
  db.person("Anna Lind", Sex::female).notes(db.note_pad({"Born at Lund", "Moved to Uppsala"}));
  db.write();
  const std::vector<std::string> title = {std::string(71, '=') + " 02-25-86",
                                          std::string(30, ' ') + "PEDIGREE of Anna Lind", std::string(80, '='), ""};
  const std::vector<std::string> block = {"    " + std::string(72, '-'), "    Born at Lund", "    Moved to Uppsala",
                                          "    " + repeat("---- ----", 8)};
  struct Case {
    const char* notes;  // the key chosen in the NOTES menu
    bool block;
  } cases[] = {{"y", true}, {"n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("NOTES ") + c.notes);
    charts::reset_charts_state();
    std::filesystem::remove("KINROL.RPT");
    // OPTIONS DISKETTE OPEN; PEDIGREE, SELECT Anna, GENERATIONS 1, NOTES, RUN.
    keys("o", "d", "o", Esc, Esc, "p", "s", "Anna", Enter, Space, "g", "1", Enter, "n", c.notes, "r");
    EXPECT_TRUE(start_charts());

    std::vector<std::string> lines = title;
    lines.push_back("|");
    if (c.block) lines.insert(lines.end(), block.begin(), block.end());
    EXPECT_EQ(file_lines("KINROL.RPT"), lines);
    // At the chart's closing pause the screen shows the same lines.
    for (std::size_t i = 0; i < 24; ++i)
      EXPECT_EQ(screen_row(static_cast<int>(i) + 1), row80(i < lines.size() ? lines[i] : "")) << "row " << i + 1;
    EXPECT_EQ(screen_row(25), row80("Press [Esc] to continue"));
  }
}

}  // namespace
}  // namespace kinroll_test
