// The launcher the system is started through, run with stand-ins written here: a program that
// ends with the codes it is given in turn, and a papelliq and a validator that only record how
// they were called. Every stand-in writes its arguments and folder into one log.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/file_bytes.h"

namespace taxelia::testing {
namespace {

namespace fs = std::filesystem;

// The launcher script sits in scripts, three folders above this source file; the path is made
// absolute because launch runs it after moving to ROOT.
const fs::path kLauncher = fs::absolute(fs::path(__FILE__)).parent_path().parent_path().parent_path() / "scripts" / "taxelia22";

// A command file as the program exports it: each line padded to 80 characters and ended by
// CR LF, the end-of-file mark after the last.
std::string command_file(const std::vector<std::string>& lines) {
  std::string text;
  // Lines shorter than 80 are padded with spaces, so "del *.*" gets 73; longer lines are left as
  // they are, neither padded nor cut.
  for (const std::string& line : lines) text += line + std::string(line.size() < 80 ? 80 - line.size() : 0, ' ') + "\r\n";
  // The end-of-file mark 0x1A follows the last CR LF once, not each line.
  return text + "\x1A";
}

struct LauncherRun {
  int code;
  std::string messages;         // the launcher's error output
  std::vector<std::string> calls;  // the log, with the root folder shown as ROOT
};

// ROOT is a temporary folder: ROOT/TAXEL22 the working folder, ROOT/DISKETTE drive A:,
// ROOT/bin the stand-ins.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work());
    fs::create_directories(root() / "DISKETTE");
    fs::create_directories(bin());
    const std::string log = (root() / "calls").string();
    stand_in(bin() / "taxelia",
             "n=$(($(cat " + (root() / "count").string() + " 2>/dev/null || echo 0) + 1))\n"
             "echo $n > " + (root() / "count").string() + "\n"
             "echo \"taxelia $* @ $(pwd)\" >> " + log + "\n"
             "code=$(sed -n \"${n}p\" " + (root() / "codes").string() + ")\n"
             "[ \"$code\" != signal ] || kill -TERM $$\n"
             "exit ${code:-99}  # past the codes given: end the launcher, never loop\n");
    // papelliq and the validator only log their arguments and folder, so the log shows what the
    // launcher ran and from where.
    stand_in(bin() / "papelliq", "echo \"papelliq $* @ $(pwd)\" >> " + log);
    stand_in(bin() / "validator", "echo \"validator $* @ $(pwd)\" >> " + log);
  }

  const fs::path& root() const { return temp_.path(); }
  fs::path work() const { return root() / "TAXEL22"; }
  fs::path bin() const { return root() / "bin"; }

  static void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  static std::string read(const fs::path& file) {
    return testing_support::file_bytes(file);
  }
  static void stand_in(const fs::path& file, const std::string& body) {
    write(file, "#!/bin/sh\n" + body + "\n");
    // owner_all makes the script executable, which the launcher needs to run it by its path.
    fs::permissions(file, fs::perms::owner_all);
  }

  // Runs the launcher from ROOT with --data TAXEL22, the program ending with the codes given.
  // Only the environment named here reaches it from this test (the test run's own TAXELIA_BIN
  // names the real programs).
  LauncherRun launch(const std::string& codes, const std::string& validator = "") {
    // Rewritten on each launch; the run counter in ROOT/count is not, so a test that launches
    // again removes it first.
    write(root() / "codes", codes);
    const std::string messages = (root() / "messages").string();
    // The three program variables are set empty so values from the test run don't override
    // TAXELIA_BIN. The validator is single-quoted so it stays one value with its own arguments.
    // Input is empty and error output goes to ROOT/messages.
    const std::string command = "cd " + root().string() + " && env TAXELIA_BIN=" + bin().string() +
                                " TAXELIA_PROGRAM= TAXELIA_PAPELLIQ= TAXELIA_DRIVE_A= TAXELIA_VALIDATOR='" +
                                validator + "' " + kLauncher.string() + " --data TAXEL22 </dev/null 2>" + messages;
    const int status = std::system(command.c_str());
    // std::system returns a wait status; code is the launcher's exit code, or -1 when it did not
    // exit normally.
    LauncherRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(messages), {}};
    std::istringstream log(read(root() / "calls"));
    for (std::string line; std::getline(log, line);) {
      // Every occurrence of the temporary folder's path becomes ROOT, so the expected calls don't
      // depend on where the folder was made.
      for (std::size_t at; (at = line.find(root().string())) != std::string::npos;)
        line.replace(at, root().string().size(), "ROOT");
      run.calls.push_back(line);
    }
    return run;
  }

  testing_support::TempFolder temp_{"launcher"};
};

// With codes 2, 6 and 0, the first end runs the paper batches and the second validates the 349
// diskette. The program is started again after each of these, and 0 ends the launcher with code 0.
TEST_F(LauncherTest, PrintsThePaperBatchesValidatesTheDisketteAndStartsAgainEachTime) {
  // The first line runs. The second names a bridge file that doesn't exist and is passed over
  // without a message. The third has shell text after its arguments and is refused with a message.
  write(work() / "PAPEL115.BAT", command_file({
                                     "if exist 115221T.005 call papelliq 115 221T 005 S",
                                     "if exist 115221T.006 call papelliq 115 221T 006 N",  // already gone
                                     "if exist 115221T.009 call papelliq 115 221T 009 N; touch HACKED",
                                 }));
  // Both the batch file and the bridge file are found though their names are in lower case.
  write(work() / "papel123.bat", command_file({"if exist 123221T.007 call papelliq 123 221T 007 N"}));
  write(work() / "115221T.005", "");
  write(work() / "123221t.007", "");  // found whatever its case
  write(work() / "DISCO349.BAT",
        command_file({"if exist A:CE2022 VS349 /E:A:CE2022 /R:\\TAXEL22\\349ERROR.007 /A:A:CARATULA"}));
  write(root() / "DISKETTE" / "CE2022", "");
  write(root() / "DISKETTE" / "CARATULA", "");

  const LauncherRun run = launch("2\n6\n0\n", (bin() / "validator").string() + " --quiet");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.calls, (std::vector<std::string>{
                           "taxelia --data TAXEL22 @ ROOT",
                           "papelliq 115 221T 005 S @ ROOT/TAXEL22",
                           "papelliq 123 221T 007 N @ ROOT/TAXEL22",
                           "taxelia --data TAXEL22 @ ROOT",
                           "validator --quiet /E:ROOT/DISKETTE/CE2022 /R:ROOT/TAXEL22/349ERROR.007 "
                           "/A:ROOT/DISKETTE/CARATULA @ ROOT/TAXEL22",
                           "taxelia --data TAXEL22 @ ROOT",
                       }));
  EXPECT_EQ(run.messages,
            "taxelia22: PAPEL115.BAT line 3 skipped, not a plain-paper command: "
            "if exist 115221T.009 call papelliq 115 221T 009 N; touch HACKED\n");
  EXPECT_FALSE(fs::exists(root() / "HACKED"));
  EXPECT_FALSE(fs::exists(work() / "HACKED"));
}

TEST_F(LauncherTest, OnlyLinesOfTheExactFormAreRun) {
  // Each differs from an accepted line in one way: S/N letter, period case, a file not matching
  // the arguments, an extra argument, a doubled space, upper case, shell substitution, a two-digit
  // number, a path, a leading tab, an escape sequence, or another command.
  const std::vector<std::string> refused = {
      "if exist 115221T.005 call papelliq 115 221T 005 X",
      "if exist 115221t.005 call papelliq 115 221t 005 S",
      "if exist 115221T.006 call papelliq 115 221T 005 S",
      "if exist 115221T.005 call papelliq 115 221T 005 S S",
      "if exist 115221T.005  call papelliq 115 221T 005 S",
      "IF EXIST 115221T.005 CALL PAPELLIQ 115 221T 005 S",
      "if exist 115221T.005 call papelliq 115 221T 005 $(touch HACKED)",
      "if exist 115221T.05 call papelliq 115 221T 05 S",
      "if exist ../115221T.005 call papelliq 115 221T 005 S",
      "\tif exist 115221T.005 call papelliq 115 221T 005 S",
      "if exist 115221T.005 call \x1b[2Jpapelliq 115 221T 005 S",
      "del *.*",
  };
  write(work() / "PAPEL115.BAT", command_file(refused));
  write(work() / "115221T.005", "");

  // Code 2 runs the batches; with none accepted the program is simply started once more and ends
  // with 0.
  const LauncherRun run = launch("2\n0\n");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.calls, (std::vector<std::string>{"taxelia --data TAXEL22 @ ROOT", "taxelia --data TAXEL22 @ ROOT"}));
  std::istringstream messages(run.messages);
  std::size_t n = 0;
  // There is one message per refused line, numbered in order from 1, and no others.
  for (std::string line; std::getline(messages, line); ++n)
    EXPECT_TRUE(line.starts_with("taxelia22: PAPEL115.BAT line " + std::to_string(n + 1) + " skipped")) << line;
  EXPECT_EQ(n, refused.size());
  // What reaches the terminal is printable: the escape sequence is shown, not obeyed.
  EXPECT_NE(run.messages.find("call ?[2Jpapelliq"), std::string::npos);
  EXPECT_EQ(run.messages.find('\x1b'), std::string::npos);
  EXPECT_FALSE(fs::exists(root() / "HACKED"));
}

TEST_F(LauncherTest, WithoutAValidatorItSaysSoAndStartsAgain) {
  write(work() / "DISCO349.BAT",
        command_file({"if exist A:CE2022 VS349 /E:A:CE2022 /R:\\TAXEL22\\349ERROR.007 /A:A:CARATULA"}));
  write(root() / "DISKETTE" / "CE2022", "");
  // Code 6 with no validator configured prints the message, runs nothing else and starts the
  // program again.
  const LauncherRun run = launch("6\n0\n");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.calls, (std::vector<std::string>{"taxelia --data TAXEL22 @ ROOT", "taxelia --data TAXEL22 @ ROOT"}));
  EXPECT_EQ(run.messages,
            "taxelia22: no validator configured: set TAXELIA_VALIDATOR to the command that checks the 349 diskette\n");
}

TEST_F(LauncherTest, AnyOtherEndOfTheProgramEndsTheLauncherWithItsCode) {
  write(work() / "PAPEL115.BAT", command_file({"if exist 115221T.005 call papelliq 115 221T 005 S"}));
  write(work() / "115221T.005", "");
  const struct {
    const char* end;
    int code;
  } cases[] = {{"1", 1}, {"64", 64}, {"70", 70}, {"signal", 128 + SIGTERM}};
  for (const auto& c : cases) {
    // Each case starts with no run count and an empty log, so its first launch takes the first
    // code.
    fs::remove(root() / "count");
    fs::remove(root() / "calls");
    // The 2 and 0 after the code must never be used: only one program run is logged.
    const LauncherRun run = launch(std::string(c.end) + "\n2\n0\n");
    EXPECT_EQ(run.code, c.code) << c.end;
    EXPECT_EQ(run.calls, std::vector<std::string>{"taxelia --data TAXEL22 @ ROOT"}) << c.end;
  }
}

}  // namespace
}  // namespace taxelia::testing
