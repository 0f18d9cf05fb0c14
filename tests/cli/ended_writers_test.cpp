// chart -o and export-gedcom -o ended by a signal at random moments: the output is the old
// file or the new one, never a part; an end signal leaves no temporary file, and what a
// SIGKILL leaves is gone after the next run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/process.h"
#include "tests/cli/tree_state.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTrials = 25;
const std::string kOld = "the output of an earlier run\n";

// kinroll with every standard descriptor on /dev/null, not waited for.
pid_t start_kinroll(const std::vector<std::string>& args) {
  return start_process(built_program("kinroll"), args, [] {
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
  });
}

// The exit status, or 128 + the signal that ended it.
int wait_for(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class EndedWritersTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    ASSERT_EQ(run_process(built_program("make_database"), {"--generate", "999", "big"}).status, 0);
    ASSERT_EQ(run_process(built_program("make_database"), {"--options", "big"}).status, 0);
  }
};

TEST_F(EndedWritersTest, AnEndedWriterLeavesTheOldOrTheNewOutputAndNothingElse) {
  const std::vector<std::vector<std::string>> writers = {
      {"chart", "descendants", "1", "-g", "20", "--format", "svg", "--data", "big", "-o", "out"},
      {"export-gedcom", "--data", "big", "-o", "out"},
  };
  const int signals[] = {SIGKILL, SIGTERM, SIGINT, SIGHUP};
  std::mt19937 random(29);
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.front());
    // The moments fall in the time a run takes here, the middle of three runs.
    std::vector<long> runs;
    for (int run = 0; run < 3; ++run) {
      const auto started = Clock::now();
      ASSERT_EQ(wait_for(start_kinroll(writer)), 0);
      runs.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count());
    }
    std::sort(runs.begin(), runs.end());
    const long took = runs[1] * 4 / 5;
    const std::string written = read_file("out");
    ASSERT_GT(written.size(), 100000u);
    int ended_by_signal = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
      const int sig = signals[trial % 4];
      SCOPED_TRACE("trial " + std::to_string(trial) + ", signal " + std::to_string(sig));
      write_file("out", kOld);
      const pid_t child = start_kinroll(writer);
      std::this_thread::sleep_for(std::chrono::microseconds(random() % (took + 1)));
      ::kill(child, sig);
      const int status = wait_for(child);
      if (status == 128 + sig) ++ended_by_signal;
      const std::string after = read_file("out");
      EXPECT_TRUE(after == kOld || after == written) << after.size() << " bytes";
      if (sig != SIGKILL) {
        EXPECT_EQ(temporary_names("."), std::vector<std::string>{});
      }
      // The next run finds what a killed one left, and removes it.
      ASSERT_EQ(wait_for(start_kinroll(writer)), 0);
      EXPECT_EQ(read_file("out"), written);
      EXPECT_EQ(temporary_names("."), std::vector<std::string>{});
    }
    // The moments fell inside the runs, not all after their end (a busy machine stretches
    // some runs, not all).
    EXPECT_GE(ended_by_signal, kTrials / 5);
  }
}

// import-gedcom --force over a data base, ended by a signal at random moments: a reader (the
// export, which follows the place and note numbers and takes the identities) reads the old or
// the new family at once, before any writer comes again; the next import carries out or
// discards what the ended one left, and then the folder holds the data base and the store's
// own files, nothing else.
TEST_F(EndedWritersTest, AnEndedImportLeavesTheOldOrTheNewDataBaseAndNothingElse) {
  ASSERT_EQ(wait_for(start_kinroll({"export-gedcom", "--data", "big", "-o", "big.ged"})), 0);
  ASSERT_EQ(wait_for(start_kinroll({"export-gedcom", "--data", KINROLL_SAMPLE_DIR, "-o", "sample.ged"})), 0);
  ASSERT_EQ(wait_for(start_kinroll({"import-gedcom", "big.ged", "--into", "new"})), 0);
  auto files_of = [](const std::string& folder) {
    return read_file(folder + "/KINROL.DB1") + "|" + read_file(folder + "/KINROL.DB2") + "|" + read_file(folder + "/KINROL.DB4");
  };
  auto exported = [](const std::string& folder) { return kinroll({"export-gedcom", "--data", folder}).out; };
  const std::string new_family = exported("new");
  const std::string new_files = files_of("new");
  const std::vector<std::string> import{"import-gedcom", "big.ged", "--into", "family", "--force"};
  std::vector<long> runs;
  for (int run = 0; run < 3; ++run) {
    const auto started = Clock::now();
    ASSERT_EQ(wait_for(start_kinroll(import)), 0);
    runs.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count());
  }
  std::sort(runs.begin(), runs.end());
  const long took = runs[1] * 4 / 5;
  const int signals[] = {SIGKILL, SIGTERM, SIGINT, SIGHUP};
  std::mt19937 random(24);
  int ended_by_signal = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    const int sig = signals[trial % 4];
    SCOPED_TRACE("trial " + std::to_string(trial) + ", signal " + std::to_string(sig));
    ASSERT_EQ(wait_for(start_kinroll({"import-gedcom", "sample.ged", "--into", "family", "--force"})), 0);
    const std::string old_family = exported("family");
    const pid_t child = start_kinroll(import);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (took + 1)));
    ::kill(child, sig);
    if (wait_for(child) == 128 + sig) ++ended_by_signal;
    const std::string seen = exported("family");
    EXPECT_TRUE(seen == old_family || seen == new_family) << seen.size() << " bytes exported";
    ASSERT_EQ(wait_for(start_kinroll(import)), 0);
    EXPECT_EQ(files_of("family"), new_files);
    EXPECT_EQ(wait_for(start_kinroll({"check", "--data", "family"})), 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("family")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"KINROL.DB1", "KINROL.DB2", "KINROL.DB4", "KINROL.GID", "KINROL.LCK",
                                               "KINROL.LOG", "KINROL.OPT", "KINROL.UND"}));
  }
  EXPECT_GE(ended_by_signal, kTrials / 5);
}

}  // namespace
}  // namespace kinroll_test
