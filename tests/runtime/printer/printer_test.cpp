#include "runtime/printer/printer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "support/temp_folder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.path();
    const char* tmp = std::getenv("TMPDIR");
    old_tmpdir_ = tmp != nullptr ? tmp : "";
    ::setenv("TMPDIR", dir_.c_str(), 1);  // the spool goes here, where the test can see it
    printed_ = dir_ / "printed";
    rt::set_print_command(script("copy.sh", "cat \"$1\" >> " + printed_.string()));
  }
  void TearDown() override {
    rt::set_print_command("lp");
    if (old_tmpdir_.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
  }

  // A stand-in for the print command: a shell script that gets the spool file as $1.
  std::string script(const std::string& name, const std::string& body) {
    const fs::path path = dir_ / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The files of the folder a person listing it sees (hidden names left out).
  std::set<std::string> visible_files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (const std::string name = entry.path().filename().string(); name[0] != '.') names.insert(name);
    return names;
  }
  bool spool_left() const {
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().starts_with("taxelia-")) return true;
    return false;
  }

  testing_support::TempFolder temp_{"printer"};
  fs::path dir_, printed_;
  std::string old_tmpdir_;
};

TEST_F(PrinterTest, PositioningWritesTheLinePrinterBytes) {
  const struct {
    const char* what;
    int line, column;  // where the device stands before
    std::function<void(Printer&)> act;
    std::string bytes;
    int end_line, end_column;
  } cases[] = {
      {"text", 0, 3, [](Printer& p) { p.write("AB\r\n"); }, "AB\r\n", 0, 7},
      {"same line, later column", 2, 3, [](Printer& p) { p.move_to(2, 6); }, "   ", 2, 6},
      {"same place", 2, 6, [](Printer& p) { p.move_to(2, 6); }, "", 2, 6},
      {"same line, earlier column", 2, 6, [](Printer& p) { p.move_to(2, 2); }, "\r  ", 2, 2},
      {"later line", 1, 5, [](Printer& p) { p.move_to(3, 2); }, "\r\n\r\n  ", 3, 2},
      {"next line, column 0", 0, 0, [](Printer& p) { p.move_to(1, 0); }, "\r\n", 1, 0},
      {"earlier line", 5, 7, [](Printer& p) { p.move_to(2, 3); }, "\f\r\r\n\r\n   ", 2, 3},
      {"back to line 0", 5, 7, [](Printer& p) { p.move_to(0, 4); }, "\f\r    ", 0, 4},
      {"eject", 4, 9, [](Printer& p) { p.eject(); }, "\f\r", 0, 0},
      {"set counters", 0, 0, [](Printer& p) { p.set_position(7, 9); }, "", 7, 9},
  };
  for (const auto& c : cases) {
    Printer p;
    ASSERT_TRUE(p.open_file((dir_ / "OUT.TXT").string())) << p.error();
    p.set_position(c.line, c.column);
    c.act(p);
    EXPECT_EQ(p.line(), c.end_line) << c.what;
    EXPECT_EQ(p.column(), c.end_column) << c.what;
    ASSERT_TRUE(p.close_file()) << p.error();
    EXPECT_EQ(read(dir_ / "OUT.TXT"), c.bytes) << c.what;
  }
  Printer p;
  EXPECT_THROW(p.move_to(-1, 0), std::invalid_argument);
}

TEST_F(PrinterTest, PrintFileNamesGetPrnWhenTheyHaveNoExtension) {
  const struct {
    const char* name;
    const char* want;
  } cases[] = {
      {"LISTADO", "LISTADO.prn"},
      {"LISMODEL.TXT", "LISMODEL.TXT"},
      {"\\AEAT\\303\\303221T.005", "\\AEAT\\303\\303221T.005"},
      {"\\TAXEL22.OLD\\SALIDA", "\\TAXEL22.OLD\\SALIDA.prn"},
      {"A:CE2022.        ", "A:CE2022"},
      {"A:CARATULA", "A:CARATULA.prn"},
  };
  for (const auto& c : cases) EXPECT_EQ(print_file_name(c.name), c.want) << c.name;
}

TEST_F(PrinterTest, OpeningReplacesTheFileAndClosingAddsNothing) {
  std::ofstream(dir_ / "LISTADO.prn") << "contenido anterior, mucho mas largo";
  Printer p;
  std::string resolved;
  p.set_resolver([&](std::string_view name) {
    resolved = name;
    return dir_ / fs::path(std::string(name)).filename();
  });
  ASSERT_TRUE(p.open_file("  LISTADO  ")) << p.error();
  EXPECT_EQ(resolved, "LISTADO.prn");
  EXPECT_TRUE(p.printing_to_file());
  EXPECT_EQ(read(dir_ / "LISTADO.prn"), "contenido anterior, mucho mas largo") << "replaced once complete";
  p.write("X");
  ASSERT_TRUE(p.close_file());
  EXPECT_FALSE(p.printing_to_file());
  EXPECT_EQ(read(dir_ / "LISTADO.prn"), "X");
}

TEST_F(PrinterTest, ThePortHandsItsSpoolToThePrintCommand) {
  {
    Printer p;
    p.write("HOLA");
    p.eject();
    EXPECT_TRUE(p.end_port_job()) << p.error();
    EXPECT_EQ(read(printed_), "HOLA\f\r");
    EXPECT_FALSE(spool_left());
    EXPECT_TRUE(p.end_port_job()) << "nothing pending, nothing printed";

    p.write("LISTADO");
    ASSERT_TRUE(p.open_file((dir_ / "R.TXT").string()));  // ends the port job
    EXPECT_EQ(read(printed_), "HOLA\f\rLISTADO");
    p.write("registro");
    ASSERT_TRUE(p.close_file());
    p.write("PUERTO");  // after closing, output goes to the port again
  }  // and the end of the device ends its job
  EXPECT_EQ(read(printed_), "HOLA\f\rLISTADOPUERTO");
  EXPECT_EQ(read(dir_ / "R.TXT"), "registro");
  EXPECT_FALSE(spool_left());
}

TEST_F(PrinterTest, APrintJobThatFailsIsReported) {
  const struct {
    std::string command;
    const char* said;
  } cases[] = {
      {script("fail.sh", "echo 'impresora apagada' >&2; exit 3"), "failed (status 3): impresora apagada"},
      {(dir_ / "no-such-lp").string(), "the print command: could not run"},
      {"   ", "blank"},
  };
  for (const auto& c : cases) {
    rt::set_print_command(c.command);
    Printer p;
    p.write("x");
    EXPECT_FALSE(p.end_port_job());
    EXPECT_NE(p.error().find(c.said), std::string::npos) << p.error();
    EXPECT_FALSE(spool_left());

    // A job ended by opening a file is reported by the next end_port_job.
    p.write("y");
    ASSERT_TRUE(p.open_file((dir_ / "R.TXT").string()));
    ASSERT_TRUE(p.close_file());
    EXPECT_FALSE(p.end_port_job());
    EXPECT_NE(p.error().find(c.said), std::string::npos) << p.error();
    EXPECT_TRUE(p.end_port_job());
  }
}

TEST_F(PrinterTest, AFileThatCannotBeWrittenIsNeverReportedDone) {
  Printer p;
  // A folder that does not exist: nothing meant for the file may reach the port.
  EXPECT_FALSE(p.open_file((dir_ / "NOHAY" / "R.TXT").string()));
  EXPECT_NE(p.error().find("NOHAY"), std::string::npos) << p.error();
  p.write("registro");
  EXPECT_FALSE(p.close_file());
  EXPECT_TRUE(p.end_port_job());
  EXPECT_FALSE(fs::exists(printed_));

  // A full disk.
  p.set_resolver([](std::string_view) { return fs::path("/dev/full"); });
  ASSERT_TRUE(p.open_file("LLENO"));
  p.write("registro");
  EXPECT_FALSE(p.close_file());
  EXPECT_NE(p.error().find("/dev/full"), std::string::npos) << p.error();
  EXPECT_TRUE(fs::exists("/dev/full"));

  // A file that hits its size limit halfway: reported, and the incomplete file removed.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  p.set_resolver([&](std::string_view) { return dir_ / "GRANDE.TXT"; });
  ASSERT_TRUE(p.open_file("GRANDE"));
  p.write(std::string(100000, 'x'));
  const bool closed = p.close_file();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(closed);
  EXPECT_NE(p.error().find("nothing was left"), std::string::npos) << p.error();
  EXPECT_FALSE(fs::exists(dir_ / "GRANDE.TXT"));
  EXPECT_EQ(visible_files(), (std::set<std::string>{"copy.sh"}));
}

// An agency file of a batch that stops halfway must not stand under its name as if finished.
TEST_F(PrinterTest, APrintFileTakesItsNameOnlyWhenComplete) {
  const fs::path file = dir_ / "111221T.005";
  std::ofstream(file) << "anterior";
  const std::string record(100000, 'R');  // more than the device keeps before writing
  const auto begin = [&](Printer& p) {
    ASSERT_TRUE(p.open_file(file.string()));
    p.write(record);
  };
  {
    Printer p;
    begin(p);
    EXPECT_EQ(read(file), "anterior") << "while it is written";
    p.discard_file();
    EXPECT_EQ(read(file), "anterior") << "dropped";
  }
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    Printer p;
    if (!p.open_file(file.string())) ::_exit(1);
    p.write(record);
    ::raise(SIGKILL);  // stopped in the middle of the batch
  }
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(read(file), "anterior") << "killed while writing";
  {
    Printer p;
    begin(p);
    ASSERT_TRUE(p.close_file()) << p.error();
    EXPECT_EQ(read(file), record);
  }
  EXPECT_EQ(visible_files(), (std::set<std::string>{"copy.sh", "111221T.005"}));
}

// A new file is written with no name at all, not even a hidden one, until complete; a file
// that takes its name meanwhile is replaced whole.
TEST_F(PrinterTest, ANewPrintFileHasNoNameUntilComplete) {
  const auto all_files = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  };
  for (const bool taken_meanwhile : {false, true}) {
    SCOPED_TRACE(taken_meanwhile ? "name taken meanwhile" : "name free");
    const fs::path file = dir_ / "303224T.007";
    fs::remove(file);
    Printer p;
    ASSERT_TRUE(p.open_file(file.string()));
    p.write(std::string(100000, 'R'));
    EXPECT_EQ(all_files(), (std::set<std::string>{"copy.sh"})) << "while it is written";
    if (taken_meanwhile) std::ofstream(file) << "otro puesto";
    ASSERT_TRUE(p.close_file()) << p.error();
    EXPECT_EQ(read(file), std::string(100000, 'R'));
    EXPECT_EQ(all_files(), (std::set<std::string>{"copy.sh", "303224T.007"}));
  }
}

// What the name holds is looked at when the file is complete: a folder is refused and kept,
// a pipe (or a device) takes the bytes and stays what it is.
TEST_F(PrinterTest, AFolderOrAPipeUnderTheNameIsFoundWhenTheFileIsComplete) {
  const fs::path folder = dir_ / "CARPETA.TXT";
  fs::create_directory(folder);
  Printer p;
  if (p.open_file(folder.string())) {
    p.write("registro");
    EXPECT_FALSE(p.close_file());
  }
  EXPECT_NE(p.error().find("could not create the print file " + folder.string()), std::string::npos) << p.error();
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));

  const fs::path pipe = dir_ / "TUBERIA.TXT";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path received = dir_ / "received";
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    std::ifstream in(pipe, std::ios::binary);
    std::ofstream(received, std::ios::binary) << in.rdbuf();
    ::_exit(0);
  }
  ASSERT_TRUE(p.open_file(pipe.string()));
  p.write(std::string(100000, 'T'));
  EXPECT_TRUE(p.close_file()) << p.error();
  int status = 0;
  ASSERT_EQ(::waitpid(reader, &status, 0), reader);
  EXPECT_EQ(read(received), std::string(100000, 'T'));
  EXPECT_TRUE(fs::is_fifo(pipe));
}

// The agency's files of a batch take their names together once the batch is over (after one
// flush of the file system): until then none has its name; one that cannot take it is told and
// nothing of it stays behind; a batch given up leaves nothing. A listing keeps its own way.
TEST_F(PrinterTest, TheFilesOfABatchTakeTheirNamesTogetherAtTheEnd) {
  const auto all_files = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  };
  std::ofstream(dir_ / "130221T.002") << "anterior";
  fs::create_directory(dir_ / "130221T.003");
  Printer p;
  p.begin_naming_batch();
  for (const std::string name : {"130221T.001", "130221T.002", "130221T.003", "130221T.004"}) {
    const bool folder_in_the_way = name == "130221T.003";
    // The folder is found on opening, or when the file is complete where it has no name.
    if (!p.open_file((dir_ / name).string())) {
      EXPECT_TRUE(folder_in_the_way) << p.error();
      continue;
    }
    p.write(name);
    EXPECT_EQ(p.close_file(), !folder_in_the_way) << name << " " << p.error();
  }
  ASSERT_TRUE(p.open_file((dir_ / "LISMODEL.TXT").string(), Printer::Replace::AtOnce));
  p.write("listado");
  ASSERT_TRUE(p.close_file()) << p.error();
  EXPECT_EQ(visible_files(), (std::set<std::string>{"copy.sh", "130221T.002", "130221T.003", "LISMODEL.TXT"}));
  EXPECT_EQ(read(dir_ / "130221T.002"), "anterior");
  fs::create_directory(dir_ / "130221T.004");  // taken by a folder meanwhile
  const std::vector<Printer::NamingFailure> failures = p.end_naming_batch();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].file, dir_ / "130221T.004");
  EXPECT_EQ(read(dir_ / "130221T.001"), "130221T.001");
  EXPECT_EQ(read(dir_ / "130221T.002"), "130221T.002");
  EXPECT_EQ(all_files(), visible_files()) << "nothing left under a hidden name";

  p.begin_naming_batch();
  ASSERT_TRUE(p.open_file((dir_ / "130221T.005").string()));
  p.write("abandonada");
  ASSERT_TRUE(p.close_file()) << p.error();
  p.drop_naming_batch();
  EXPECT_FALSE(fs::exists(dir_ / "130221T.005"));
  EXPECT_EQ(all_files(), visible_files());
  ASSERT_TRUE(p.open_file((dir_ / "130221T.006").string()));  // outside a batch: named at once
  p.write("sola");
  ASSERT_TRUE(p.close_file()) << p.error();
  EXPECT_EQ(read(dir_ / "130221T.006"), "sola");
}

// A listing's file makes way for the new one at once; the new one still has its name only
// when complete.
TEST_F(PrinterTest, AListingsOldFileGoesAtOnce) {
  const fs::path file = dir_ / "LISCONTR.TXT";
  std::ofstream(file) << "anterior";
  Printer p;
  ASSERT_TRUE(p.open_file(file.string(), Printer::Replace::AtOnce));
  p.write("nuevo");
  EXPECT_FALSE(fs::exists(file)) << "while it is written";
  ASSERT_TRUE(p.close_file()) << p.error();
  EXPECT_EQ(read(file), "nuevo");
  EXPECT_EQ(visible_files(), (std::set<std::string>{"copy.sh", "LISCONTR.TXT"}));
}

}  // namespace
}  // namespace rt
