// KINROL-M and KINROL-R in a real terminal (tmux, 80 x 25): a family typed in from an empty
// folder and charted by the charts program it hands over to; the hand-overs charts ->
// KINROL-M -> charts and to KINROL-R; and KINROL-M killed while it stores, the data base whole.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/charts_screens.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kKinrolM = std::string(KINROLL_BIN_DIR) + "/kinrol-m";
const std::string kKinroll = std::string(KINROLL_BIN_DIR) + "/kinroll";
const std::string kMaintenanceMain = "CHARTS  MAINTENANCE  REORG  INFO  PC-DOS";
const std::string kMaintenanceMenu = "ADD  CHANGE  DELETE";
const std::string kAddMenu = "NAME  SPOUSE  PARENTS";
const std::string kReorgMain = "CHARTS  MAINTENANCE  PC-DOS";
const std::string kBanner1 = "Kinroll";
const std::string kBanner2 = std::string(71, '-') + " Ver 3.02";
const std::string kRule = std::string(80, '=');

// The empty person window on rows 6 to 23, as the demonstration shows it.
Rows empty_person_window() {
  const std::string field(72, '_');
  Rows rows = {
      "┌─ Individual ─────────────────────────────────────────────────────────────────┐",
      "│  Name: __________________________      Sex: _                                │",
      "│  Birth Date: _________      Place: ____________________                      │",
      "│  Death Date: _________      Place: ____________________                      │",
      "└──────────────────────────────────────────────────────────────────────────────┘",
      "",
      "┌─ Note Pad ───────────────────────────────────────────────────────────────────┐",
  };
  for (int line = 0; line < 10; ++line) rows.push_back("│   " + field + "   │");
  rows.push_back("└──────────────────────────────────────────────────────────────────────────────┘");
  return rows;
}

struct Ran {
  int status;
  std::string output;
};

Ran run_command(const std::string& command) {
  Ran ran{-1, ""};
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) ran.output.append(buffer, n);
  const int status = ::pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

class MaintenanceTerminal : public ChartsTerminal {
 protected:
  void start_kinrol_m() {
    session_ = std::make_unique<TmuxSession>(program_line(kKinrolM), dir_.path());
    ASSERT_TRUE(session_->wait_for_row(3, kMaintenanceMain)) << session_->screen_dump();
    session_->wait_until_settled();
  }
  // Types `text` and waits for row r to read `shown`.
  void type(const std::string& text, int r, const std::string& shown) {
    session_->send_text(text);
    ASSERT_TRUE(session_->wait_for_row(r, shown)) << "after typing " << text << ":\n" << session_->screen_dump();
  }
  // In the person window: the name, then each further field after a Tab; Enter stores.
  void add_person(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) session_->send_keys({"Tab"});
      session_->send_text(fields[i]);
    }
    press("Enter", 11, "  " + fields[0] + " has been added to the Data Base. Now type in the next person.");
  }
  // Identifies a person at the question on rows 3 and 4 by `text`, taking the first shown.
  void identify(const std::string& key, const std::string& question, const std::string& text, const std::string& name) {
    press(key, 3, question);
    session_->send_keys({"C-u"});
    type(text, 4, text);
    session_->send_keys({"Enter"});
    ASSERT_TRUE(session_->wait_for_text("Name: " + name)) << session_->screen_dump();
    session_->send_keys({"Space"});
    ASSERT_TRUE(session_->wait_for_row(25, "")) << session_->screen_dump();
  }
  // From the charts program's main menu: the chart menu of `key`, SELECT `text`, the person
  // whose window row 9 is `window_row`, and RUN, waiting for the chart's end.
  void run_chart(const std::string& key, const std::string& menu, const std::string& text, const std::string& window_row) {
    press(key, 3, menu);
    press("s", 3, kNamePrompt);
    session_->send_keys({"C-u"});
    type(text, 4, text);
    press("Enter", 9, window_row);
    press("Space", 4, "Select Individual to Chart");
    press("r", 25, kPause);
  }
  // kinroll check of the folder: its status and its output.
  Ran check() { return run_command(shell_quote(kKinroll) + " check --data " + shell_quote(dir_.path().string())); }
};

TEST_F(MaintenanceTerminal, AFamilyTypedInFromAnEmptyFolderIsChartedAsEntered) {
  ASSERT_NO_FATAL_FAILURE(start_kinrol_m());
  press("m", 3, kMaintenanceMenu);
  press("a", 3, kAddMenu);
  press("n", 6, empty_person_window()[0]);
  // The program's window is the demonstration's, row by row.
  Rows shown = session_->rows();
  EXPECT_EQ(joined(Rows(shown.begin() + 5, shown.begin() + 23)), joined(empty_person_window()));

  ASSERT_NO_FATAL_FAILURE(add_person({"Axel Sjöberg", "m", "09JAN1879", "Stockholm"}));
  ASSERT_NO_FATAL_FAILURE(add_person({"Ida Ekström", "f", "11SEP1884"}));
  ASSERT_NO_FATAL_FAILURE(add_person({"Karl Sjöberg", "m", "02MAR1910"}));
  ASSERT_NO_FATAL_FAILURE(add_person({"Greta Sjöberg", "f"}));
  press("Enter", 3, kAddMenu);

  press("s", 3, "INDIVIDUAL-ID  SPOUSE-ID  JOIN");
  ASSERT_NO_FATAL_FAILURE(identify("i", "Specify Name of Individual", "Axel", "Axel Sjöberg"));
  ASSERT_NO_FATAL_FAILURE(identify("s", "Specify Name of Spouse", "Ida", "Ida Ekström"));
  press("j", 16, "│  Marriage Date: _________      Place: ____________________                   │");
  session_->send_text("21JUN1908");
  session_->send_keys({"Tab"});
  type("Lindström, Minn.", 16, "│  Marriage Date: 21JUN1908      Place: Lindström, Minn.____                   │");
  press("Enter", 10, "│ Spouse: Axel Sjöberg                                                         │");
  press("Escape", 3, kAddMenu);

  press("p", 3, "CHILD-ID  PARENTS-ID  JOIN");
  const std::vector<std::pair<std::string, std::string>> children = {
      {"Karl", "│   Name: Karl Sjöberg                   Sex: M        b.02MAR1910 d.          │"},
      {"Greta", "│   Name: Greta Sjöberg                  Sex: F        b.          d.          │"}};
  for (const auto& [child, shown] : children) {
    SCOPED_TRACE(child);
    ASSERT_NO_FATAL_FAILURE(identify("c", "Specify Name of Child", child, child + " Sjöberg"));
    ASSERT_NO_FATAL_FAILURE(identify("p", "Specify Name of Parent", "Axel", "Axel Sjöberg"));
    press("j", 12, "│ Mother: Ida Ekström                                                          │");
    EXPECT_EQ(session_->row(9), shown);
    EXPECT_EQ(session_->row(11), "│ Father: Axel Sjöberg                                                         │");
  }
  press("Escape", 3, kAddMenu);
  press("Escape", 3, kMaintenanceMenu);
  press("Escape", 3, kMaintenanceMain);
  const Ran checked = check();
  EXPECT_EQ(checked.status, 0) << checked.output;

  // CHARTS hands over to the charts program built beside KINROL-M.
  press("c", 3, kMainMenu);
  ASSERT_NO_FATAL_FAILURE(
      run_chart("p", kPedigreeMenu, "Karl", "│   Name: Karl Sjöberg                   Sex: M        b.02MAR1910 d.          │"));
  expect_screen(screen_of({
      "======================================================================= 02-25-86",
      "                            PEDIGREE of Karl Sjöberg",
      kRule,
      "",
      "                                                                |008 ___________",
      "                                |004 ___________________________|",
      "                                |                               |009 ___________",
      "|002 Axel Sjöberg_______________|",
      "|                               |                               |010 ___________",
      "|                               |005 ___________________________|",
      "|                                                               |011 ___________",
      "|",
      "|                                                               |012 ___________",
      "|                               |006 ___________________________|",
      "|                               |                               |013 ___________",
      "|003 Ida Ekström________________|",
      "                                |                               |014 ___________",
      "                                |007 ___________________________|",
      "                                                                |015 ___________",
      "", "", "", "", "",
      kPause,
  }));
  press("Escape", 3, kPedigreeMenu);
  press("Escape", 3, kMainMenu);
  ASSERT_NO_FATAL_FAILURE(
      run_chart("f", "SELECT  RUN  NOTES", "Axel", "│   Name: Axel Sjöberg                   Sex: M        b.09JAN1879 d.          │"));
  expect_screen(screen_of({
      "======================================================================= 02-25-86",
      "                       FAMILY GROUP SHEET for Axel Sjöberg",
      kRule,
      "",
      "   ----------Husband---------------------------Wife---------------------------",
      "     Name: | Axel Sjöberg                    | Ida Ekström",
      "        b. | 09JAN1879 Stockholm             | 11SEP1884",
      "        d. |                                 |",
      "        m. | 21JUN1908 Lindström, Minn.      |",
      "   Father: |                                 |",
      "   Mother: |                                 |",
      "",
      "   ----------Children---------------------------------------------------------",
      "   1. M n. | Karl Sjöberg                    b. 02MAR1910",
      "           |                                 d.",
      "           | m.",
      "   --------+------------------------------------------------------------------",
      "   2. F n. | Greta Sjöberg                   b.",
      "           |                                 d.",
      "           | m.",
      "   --------+------------------------------------------------------------------",
      "", "", "",
      kPause,
  }));
}

// A family made with the kinroll commands, changed and pruned in KINROL-M in the terminal:
// CHANGE NAME gives Ida her death and a note pad line, DELETE PARENTS unlinks Greta and DELETE
// NAME then takes her out, each said on its row; the data base the commands read afterwards
// is what the windows showed, and the charts show Ida's death and note.
TEST_F(MaintenanceTerminal, ChangesAndDeletionsTypedInTheTerminalAreWhatTheCommandsRead) {
  const std::string data = " --data " + shell_quote(dir_.path().string());
  for (const std::string& command :
       {std::string("init ") + shell_quote(dir_.path().string()), std::string("add 'Axel Sjöberg' --sex m --born 09JAN1879 --born-place Stockholm"),
        std::string("add 'Ida Ekström' --sex f --born 11SEP1884"), std::string("add 'Karl Sjöberg' --sex m --born 02MAR1910"),
        std::string("add 'Greta Sjöberg' --sex f"), std::string("marry Axel Ida --date 21JUN1908 --place 'Lindström, Minn.'"),
        std::string("parents Karl --father Axel --mother Ida"), std::string("parents Greta --father Axel --mother Ida")}) {
    const Ran ran = run_command(shell_quote(kKinroll) + " " + command + (command.rfind("init", 0) == 0 ? "" : data));
    ASSERT_EQ(ran.status, 0) << command << ": " << ran.output;
  }
  ASSERT_NO_FATAL_FAILURE(start_kinrol_m());
  press("m", 3, kMaintenanceMenu);
  press("c", 3, "NAME  PARENTS  MARRIAGE-INFO");
  ASSERT_NO_FATAL_FAILURE(identify("n", "Specify Name of Individual", "Ida", "Ida Ekström"));
  ASSERT_TRUE(session_->wait_for_row(7, "│  Name: Ida Ekström_______________      Sex: F                                │"))
      << session_->screen_dump();
  session_->send_keys({"Tab", "Tab", "Tab", "Tab"});
  session_->send_text("05MAY1960");
  session_->send_keys({"Tab"});
  session_->send_text("Chisago");
  session_->send_keys({"Tab"});
  type("Född i Ekeby.", 13, "│   Född i Ekeby.___________________________________________________________   │");
  press("Enter", 11, "  Ida Ekström has been changed in the Data Base.");
  EXPECT_EQ(session_->row(9), "│  Death Date: 05MAY1960      Place: Chisago_____________                      │");
  // The CHANGE menu is back above the window that was stored.
  EXPECT_EQ(session_->row(3), "NAME  PARENTS  MARRIAGE-INFO");
  press("Escape", 3, kMaintenanceMenu);

  press("d", 3, "NAME  SPOUSE  PARENTS");
  press("p", 3, "Specify Name of Individual");
  session_->send_keys({"C-u"});
  type("Greta", 4, "Greta");
  session_->send_keys({"Enter"});
  ASSERT_TRUE(session_->wait_for_text("Name: Greta Sjöberg")) << session_->screen_dump();
  press("Space", 3, "NO  YES");
  // The person window asks about the Greta the selection window showed.
  const Rows asked = session_->rows();
  EXPECT_EQ(joined(Rows(asked.begin() + 7, asked.begin() + 13)),
            joined({"┌──────────────────────────────────────────────────────────────────────────004─┐",
                    "│   Name: Greta Sjöberg                  Sex: F        b.          d.          │",
                    "│ Spouse:                                                                      │",
                    "│ Father: Axel Sjöberg                                                         │",
                    "│ Mother: Ida Ekström                                                          │",
                    "└──────────────────────────────────────────────────────────────────────────────┘"}));
  press("y", 25, "Greta Sjöberg's parents unlinked ... Press [Esc] to continue");
  press("Escape", 3, "NAME  SPOUSE  PARENTS");
  press("n", 3, "Specify Name of Individual");
  session_->send_keys({"C-u"});
  type("Greta", 4, "Greta");
  session_->send_keys({"Enter"});
  ASSERT_TRUE(session_->wait_for_text("Name: Greta Sjöberg")) << session_->screen_dump();
  press("Space", 3, "NO  YES");
  press("y", 25, "Greta Sjöberg deleted from the Data Base ... Press [Esc] to continue");
  press("Escape", 3, "NAME  SPOUSE  PARENTS");
  press("Escape", 3, kMaintenanceMenu);
  press("Escape", 3, kMaintenanceMain);

  const Ran persons = run_command(shell_quote(kKinroll) + " persons --format tsv" + data);
  EXPECT_EQ(persons.output,
            "number\tsex\tname\tborn\tdied\tfather\tmother\tspouse\n"
            "1\tM\tAxel Sjöberg\t09JAN1879\t\t0\t0\t2\n"
            "2\tF\tIda Ekström\t11SEP1884\t05MAY1960\t0\t0\t1\n"
            "3\tM\tKarl Sjöberg\t02MAR1910\t\t1\t2\t0\n");
  const Ran sheet = run_command(shell_quote(kKinroll) + " chart family Ida --notes" + data);
  std::istringstream lines(sheet.output);
  Rows shown;
  for (std::string line; std::getline(lines, line);) shown.push_back(line);
  ASSERT_GE(shown.size(), 20u) << sheet.output;
  EXPECT_EQ(joined(Rows(shown.begin() + 1, shown.begin() + 20)),
            joined({"                       FAMILY GROUP SHEET for Ida Ekström",
                    kRule,
                    "",
                    "   ----------Husband---------------------------Wife---------------------------",
                    "     Name: | Axel Sjöberg                    | Ida Ekström",
                    "        b. | 09JAN1879 Stockholm             | 11SEP1884",
                    "        d. |                                 | 05MAY1960 Chisago",
                    "        m. | 21JUN1908 Lindström, Minn.      |",
                    "   Father: |                                 |",
                    "   Mother: |                                 |",
                    "",
                    "   ----------Children---------------------------------------------------------",
                    "   1. M n. | Karl Sjöberg                    b. 02MAR1910",
                    "           |                                 d.",
                    "           | m.",
                    "   --------+------------------------------------------------------------------",
                    "    ------------------------------------------------------------------------",
                    "    Född i Ekeby.",
                    "    ---- -------- -------- -------- -------- -------- -------- -------- ----"}));
  const Ran checked = check();
  EXPECT_EQ(checked.status, 0) << checked.output;
}

// QUIT MAINTENANCE in the charts program starts the KINROL-M built beside it, whose CHARTS
// starts the charts program again; QUIT REORG starts KINROL-R, which asks before it changes
// anything, and its PC-DOS ends the run with the terminal restored.
TEST_F(MaintenanceTerminal, QuitHandsOverToKinrolMAndBackAndToKinrolR) {
  copy_sample();
  start_at_main_menu(program_line(kCharts));
  press("Escape", 3, kQuitMenu);
  press("m", 3, kMaintenanceMain);
  expect_screen(screen_of({kBanner1, kBanner2, kMaintenanceMain, "Pedigree, Descendants, Ancestors, Family, Relations Charts", kRule}));
  press("i", 7, "  Persons ................ 68  (72 person records)");
  press("Escape", 25, "");
  press("c", 3, kMainMenu);
  press("Escape", 3, kQuitMenu);
  press("r", 3, "NO  YES");
  expect_screen(screen_of({kBanner1, kBanner2, "NO  YES", "Leave the Data Base as it is", kRule, "",
                           "  KINROL-R puts the Data Base back in sequence: every person is numbered after",
                           "  his or her parents, and the further marriage records of a person stand right",
                           "  behind the person's own record. Places and note pad lines that no person",
                           "  uses any more are dropped. Nothing else changes.", "",
                           "  Press Y to reorganize the Data Base now, N or Esc to leave it as it is."}));
  press("n", 14, "  The Data Base was not changed.");
  EXPECT_EQ(session_->row(3), kReorgMain);
  press("p", 1, ended_line(0));
}

// An end signal in the middle of a window ends KINROL-M with the terminal restored and the
// lock let go: the next KINROL-M takes the data base at once.
TEST_F(MaintenanceTerminal, EndSignalsRestoreTheTerminalAndLetTheDataBaseGo) {
  const std::vector<std::pair<int, int>> signals = {{SIGTERM, 143}, {SIGHUP, 129}, {SIGINT, 130}};
  for (const auto& [signal, status] : signals) {
    SCOPED_TRACE(status);
    ASSERT_NO_FATAL_FAILURE(start_kinrol_m());
    press("m", 3, kMaintenanceMenu);
    press("a", 3, kAddMenu);
    press("n", 6, empty_person_window()[0]);
    session_->send_text("Half typed");
    ASSERT_TRUE(session_->wait_for_row(7, "│  Name: Half typed________________      Sex: _                                │"));
    signal_program(signal);
    expect_screen(screen_of({ended_line(status)}));
    session_.reset();
  }
  ASSERT_NO_FATAL_FAILURE(start_kinrol_m());
  press("i", 7, "  Persons ................ 0  (0 person records)");
}

// KINROL-M killed at random moments while it stores persons: the data base it leaves is
// whole every time (kinroll check finds nothing), each person in it whole and in the order
// typed, none twice (a store killed after its commit point is finished by the next open),
// and the next KINROL-M takes it up.
TEST_F(MaintenanceTerminal, KilledWhileItStoresItLeavesAWholeDataBase) {
  std::mt19937 random(std::random_device{}());
  int typed = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_NO_FATAL_FAILURE(start_kinrol_m());
    press("m", 3, kMaintenanceMenu);
    press("a", 3, kAddMenu);
    press("n", 6, empty_person_window()[0]);
    // Persons typed ahead, each stored by its Enter; the kill falls among the stores.
    for (int i = 0; i < 12; ++i) {
      session_->send_text("Person " + std::to_string(++typed));
      session_->send_keys({"Tab", "m", "Tab", "01JAN1900", "Enter"});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 120)(random)));
    signal_program(SIGKILL);
    ASSERT_TRUE(session_->wait_for_text("STATUS=137")) << session_->screen_dump();
    session_.reset();
    const Ran checked = check();
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find("no problems found"), std::string::npos) << checked.output;
    // The persons stored are ones typed, in their order, each one whole.
    const Ran persons = run_command(shell_quote(kKinroll) + " persons --format tsv --data " + shell_quote(dir_.path().string()));
    std::istringstream lines(persons.output);
    std::string heading;
    std::getline(lines, heading);
    int n = 0;
    int last_typed = 0;
    for (std::string line; std::getline(lines, line);) {
      ++n;
      const std::string start = std::to_string(n) + "\tM\tPerson ";
      ASSERT_EQ(line.rfind(start, 0), 0u) << persons.output;
      const int number = std::stoi(line.substr(start.size()));
      EXPECT_GT(number, last_typed) << persons.output;
      EXPECT_LE(number, typed) << persons.output;
      last_typed = number;
      EXPECT_EQ(line, start + std::to_string(number) + "\t01JAN1900\t\t0\t0\t0") << persons.output;
    }
  }
}

}  // namespace
}  // namespace e2e
