// The one output writer and the one data folder check under hostile folders and files built
// here: links, hard links, devices, FIFOs, planted temporary names, a full disk. Every case
// compares the whole tree of the test's folder before and after, byte for byte.
#include "cli/output_file.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli/command.h"
#include "tests/cli/process.h"
#include "tests/cli/tree_state.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kSomeoneElse = 4242;

// The sample family in data/, its note pad file on drive B (KINROLL_DRIVE_B=notes).
void sample_with_notes_on_drive_b() {
  fs::create_directories("data");
  fs::create_directories("notes");
  for (const char* name : {"KINROL.DB1", "KINROL.DB2"})
    fs::copy_file(fs::path(KINROLL_SAMPLE_DIR) / name, fs::path("data") / name);
  fs::copy_file(fs::path(KINROLL_SAMPLE_DIR) / "KINROL.DB4", "notes/KINROL.DB4");
  std::string options = read_file(std::string(KINROLL_SAMPLE_DIR) + "/KINROL.OPT");
  options[8] = 'B';
  write_file("data/KINROL.OPT", options);
  write_file("data/KINROL.RPT", "a chart line\r\n");
}

std::string failure_of(const std::function<void()>& body) {
  try {
    body();
  } catch (const cli::Failure& failure) {
    return std::to_string(failure.status) + " " + failure.message;
  }
  return "";
}

class OutputFileTest : public KinrollTest {
 protected:
  void TearDown() override {
    ::unsetenv("KINROLL_DRIVE_B");
    KinrollTest::TearDown();
  }
};

// chart -o and export-gedcom -o refuse every way of naming a file of the data folder, with
// status 2 before anything is read or written.
TEST_F(OutputFileTest, EveryWriterRefusesTheDataFolderFilesHoweverTheyAreNamed) {
  sample_with_notes_on_drive_b();
  ::setenv("KINROLL_DRIVE_B", "notes", 1);
  fs::create_directory_symlink("data", "alias");
  fs::create_symlink("data/KINROL.OPT", "options-link");
  fs::create_hard_link("data/KINROL.DB2", "places");
  const struct {
    std::string output;
    std::string said;
  } cases[] = {
      {"data/kinrol.db1", "refusing to write over the data base file KINROL.DB1 (data/KINROL.DB1)"},
      {"options-link", "refusing to write over the options file KINROL.OPT (data/KINROL.OPT)"},
      {"places", "refusing to write over the data base file KINROL.DB2 (data/KINROL.DB2)"},
      {"alias/Kinrol.Rpt", "refusing to write over the Diskette-File KINROL.RPT (data/KINROL.RPT)"},
      {"notes/kinrol.db4", "refusing to write over the data base file B:KINROL.DB4 (notes/KINROL.DB4)"},
      {"data/KINROL.JNL", "refusing to write over the journal KINROL.JNL (data/KINROL.JNL)"},
  };
  const std::vector<std::vector<std::string>> writers = {
      {"chart", "pedigree", "1", "--format", "svg", "--data", "data", "-o"},
      {"chart", "family", "1", "--data", "data", "-o"},
      {"export-gedcom", "--data", "data", "-o"},
  };
  const TreeState before = tree_state(".");
  for (const auto& writer : writers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(writer.front() + " -o " + c.output);
      std::vector<std::string> args = writer;
      args.push_back(c.output);
      const ProcessResult ran = kinroll(args);
      EXPECT_EQ(ran.status, 2);
      EXPECT_EQ(ran.err, "kinroll: " + c.output + ": " + c.said + "\n");
      EXPECT_EQ(tree_state("."), before);
    }
  }
  // A file of the same name in another folder is no file of this data folder.
  fs::create_directory("elsewhere");
  EXPECT_EQ(kinroll({"export-gedcom", "--data", "data", "-o", "elsewhere/KINROL.DB1"}).status, 0);
  EXPECT_TRUE(read_file("elsewhere/KINROL.DB1").starts_with("0 HEAD\n"));
}

struct OutputCase {
  const char* what;
  std::function<void()> prepare;
  std::string output;
  std::string failure;  // "STATUS message"; empty for a written output
  std::function<void()> check;
};

// What each kind of output becomes: a file is replaced whole, a device or FIFO is written
// into and stays what it is, a link is followed only when its owner is the user or root.
TEST_F(OutputFileTest, EachKindOfOutputIsWrittenAsItShouldBe) {
  const bool root = ::geteuid() == 0;
  const mode_t mask = ::umask(022);
  std::string from_fifo;
  std::thread reader;
  std::vector<OutputCase> cases = {
      {"a new name", [] {}, "new.svg", "",
       [] {
         EXPECT_EQ(read_file("new.svg"), "<svg/>");
         EXPECT_EQ(fs::status("new.svg").permissions(), fs::perms(0644));
       }},
      {"a file of the user's own, its permissions kept",
       [] {
         write_file("mine.svg", "old picture");
         fs::permissions("mine.svg", fs::perms(0600));
       },
       "mine.svg", "",
       [] {
         EXPECT_EQ(read_file("mine.svg"), "<svg/>");
         EXPECT_EQ(fs::status("mine.svg").permissions(), fs::perms(0600));
       }},
      {"a link the user made, followed",
       [] {
         fs::create_directory("pictures");
         write_file("pictures/tree.svg", "old picture");
         fs::create_symlink("pictures/tree.svg", "tree.svg");
       },
       "tree.svg", "",
       [] {
         EXPECT_EQ(read_file("pictures/tree.svg"), "<svg/>");
         EXPECT_TRUE(fs::is_symlink("tree.svg"));
       }},
      {"a folder", [] { fs::create_directory("folder.svg"); }, "folder.svg", "1 folder.svg: Is a directory", [] {}},
      {"a full device", [] {}, "/dev/full", "1 /dev/full: No space left on device", [] {}},
      {"a FIFO",
       [&from_fifo, &reader] {
         ASSERT_EQ(::mkfifo("pipe.svg", 0600), 0);
         reader = std::thread([&from_fifo] { from_fifo = read_file("pipe.svg"); });
       },
       "pipe.svg", "",
       [&from_fifo, &reader] {
         reader.join();
         EXPECT_EQ(from_fifo, "<svg/>");
         EXPECT_TRUE(fs::is_fifo("pipe.svg"));
       }},
  };
  int pipe_fds[2] = {-1, -1};
  ASSERT_EQ(::pipe(pipe_fds), 0);
  cases.push_back({"a descriptor of the caller's, written where it stands and left open", [] {},
                   "/dev/fd/" + std::to_string(pipe_fds[1]), "", [&pipe_fds] {
                     char got[16] = {};
                     EXPECT_EQ(::read(pipe_fds[0], got, sizeof got), 6);
                     EXPECT_EQ(std::string(got), "<svg/>");
                     EXPECT_EQ(::close(pipe_fds[1]), 0) << "the writer closed it";
                     ::close(pipe_fds[0]);
                   }});
  if (root) {
    cases.push_back({"a character device made with mknod",
                     [] { ASSERT_EQ(::mknod("null.svg", S_IFCHR | 0666, ::makedev(1, 3)), 0); }, "null.svg", "",
                     [] { EXPECT_TRUE(fs::is_character_file("null.svg")); }});
    cases.push_back({"a link someone else planted",
                     [] {
                       write_file("victim", "the user's own file");
                       fs::create_symlink("victim", "planted.svg");
                       ASSERT_EQ(::lchown("planted.svg", kSomeoneElse, kSomeoneElse), 0);
                     },
                     "planted.svg", "1 planted.svg: a symbolic link that someone else made; name the file itself",
                     [] { EXPECT_EQ(read_file("victim"), "the user's own file"); }});
  }
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    const TreeState before = tree_state(".");
    EXPECT_EQ(failure_of([&c] { cli::write_output_file(c.output, "<svg/>"); }), c.failure);
    c.check();
    if (!c.failure.empty()) {
      EXPECT_EQ(tree_state("."), before);
    }
    EXPECT_EQ(temporary_names("."), std::vector<std::string>{});
  }
  ::umask(mask);
}

// Nothing replaces the old file until commit; an output given up leaves the old file and no
// temporary name.
TEST_F(OutputFileTest, AnOutputGivenUpLeavesTheOldFileAndNoTemporary) {
  write_file("tree.ged", "the old tree");
  {
    cli::OutputFile out("tree.ged");
    out.write("0 HEAD\n");
    EXPECT_EQ(read_file("tree.ged"), "the old tree");
    EXPECT_EQ(temporary_names(".").size(), 1u);
  }
  EXPECT_EQ(read_file("tree.ged"), "the old tree");
  EXPECT_EQ(temporary_names("."), std::vector<std::string>{});
}

// A full file system names the output the user gave and the reason; the old file stays
// whole and no temporary name is left.
TEST_F(OutputFileTest, AFullDiskNamesTheOutputAndTheReason) {
  fs::create_directory("small");
  if (::mount("tmpfs", "small", "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "a small file system needs a tmpfs mount (root): " << std::strerror(errno);
  struct Unmounted {
    ~Unmounted() { ::umount2("small", MNT_DETACH); }
  } unmounted;
  write_file("small/tree.svg", "old picture");
  const std::string big(64 * 1024, 'x');
  EXPECT_EQ(failure_of([&big] { cli::write_output_file("small/tree.svg", big); }),
            "1 small/tree.svg: No space left on device");
  EXPECT_EQ(read_file("small/tree.svg"), "old picture");
  EXPECT_EQ(temporary_names("small"), std::vector<std::string>{});
}

// A process that has ended, for names of ended writers.
pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Temporary names planted in the folder: a writer's sweep removes only its own kind's
// leftovers of ended runs, and follows nothing.
TEST_F(OutputFileTest, TheSweepRemovesOnlyLeftoversOfEndedWriters) {
  const std::string dead = std::to_string(ended_process());
  const std::string living = std::to_string(::getppid());
  write_file("victim", "the user's own file");
  write_file(".tree.svg.kinroll-" + dead + "-a1B2c3", "left by a killed run");
  write_file(".tree.ged.kinroll-" + dead + "-zzzzzz", "left by a killed run");
  write_file(".tree.svg.kinroll-" + living + "-a1B2c3", "a writer at work");
  write_file(".locked.kinroll-" + dead + "-a1B2c3", "its writer's lock is held");
  fs::create_symlink("victim", ".link.kinroll-" + dead + "-a1B2c3");
  write_file("tree.svg.kinroll-" + dead + "-a1B2c3", "not a temporary name");
  write_file(".tree.svg.kinroll-" + dead + "-short", "not a temporary name");
  if (::geteuid() == 0) {
    write_file(".theirs.kinroll-" + dead + "-a1B2c3", "someone else's");
    ASSERT_EQ(::chown((".theirs.kinroll-" + dead + "-a1B2c3").c_str(), kSomeoneElse, kSomeoneElse), 0);
  }
  const int held = ::open((".locked.kinroll-" + dead + "-a1B2c3").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  TreeState expected = tree_state(".");
  expected.erase(".tree.svg.kinroll-" + dead + "-a1B2c3");
  expected.erase(".tree.ged.kinroll-" + dead + "-zzzzzz");
  expected["out.svg"] = "file <svg/>";

  cli::write_output_file("out.svg", "<svg/>");
  EXPECT_EQ(tree_state("."), expected);
  ::close(held);
}

}  // namespace
}  // namespace kinroll_test
