/*
 * Tests the memory-variable file. save_memfile writes the variables whose names start with a
 * prefix, sorted by name, as 32-byte headers each followed by its value, and ends the file with a
 * 0x1A byte. restore_memfile reads those records into a Variables, adding to it; update_memfile
 * rewrites only the variables it is given by name. Helper functions build records byte by byte, so
 * the tests can compare whole files and feed in damaged ones. Other tests check that a failed save
 * keeps the old file, errors name the file and the fault, no temporary file remains, and two
 * processes updating at once lose nothing.
 */
#include "runtime/memfile/memfile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "runtime/text/cp850.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// One record as the format table lays it out.
std::string record(std::string_view name, unsigned char type, unsigned b16, unsigned b17, std::string_view value) {
  // The header starts zero-filled, so the name needs no terminator: byte 11 holds the type, and
  // bytes 16 and 17 hold the two size bytes.
  std::string header(32, '\0');
  name.copy(header.data(), name.size());
  header[11] = static_cast<char>(type);
  header[16] = static_cast<char>(b16);
  header[17] = static_cast<char>(b17);
  return header + std::string(value);
}

std::string le_double(double value) {
  // Takes the IEEE bits of the double and emits them lowest byte first, the little-endian order
  // the file stores.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::string out;
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  return out;
}

std::string text_record(std::string_view name, std::string_view text) {
  // The length includes the trailing zero and is split low byte into 16 and high byte into 17, so
  // "1T" gives 3 and 0.
  const auto length = static_cast<unsigned>(text.size() + 1);
  return record(name, 0xC3, length & 0xFF, length >> 8, std::string(text) + '\0');
}

class MemfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own temporary folder, so counting the entries in the folder sees only
    // this test's files.
    dir_ = temp_.path();
    file_ = dir_ / "LIQMEMOR.MEM";
  }

  // Replaces the whole file with the given bytes, so each damaged case starts from exactly those
  // bytes.
  void write(std::string_view bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
  std::string read() const {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::size_t files_in_folder() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

  testing_support::TempFolder temp_{"memfile"};
  fs::path dir_, file_;
  std::string error_;
};

TEST_F(MemfileTest, SavesByteForByteInNameOrderAndReadsBack) {
  Variables vars;
  vars.declare("MMEMTRIM", "1T");
  vars.declare("MMEMPAGINA", 72);
  vars.declare("MMEMTOTAL", -1234.5);
  vars.declare("MMEMFECHA", make_date(2022, 3, 5));
  vars.declare("MMEMVACIA", Date{});
  vars.declare("MMEMSI", true);
  vars.declare("MMEMDISTRI", cp("Año"));
  vars.declare("MOPCION", "1");  // not of the prefix: stays out
  ASSERT_TRUE(save_memfile(file_, vars, "MMEM", error_)) << error_;

  // Records are in name order: dates are 0xC4 holding the day number as a double (0 for the empty
  // date), numbers are 0xCE with size bytes 2,0 for 72 and 7,1 for -1234.5, and the logical is
  // 0xCC with one byte. MOPCION has no record.
  const std::string want = text_record("MMEMDISTRI", cp("Año")) +
                           record("MMEMFECHA", 0xC4, 1, 0, le_double(2459644)) +
                           record("MMEMPAGINA", 0xCE, 2, 0, le_double(72)) +
                           record("MMEMSI", 0xCC, 1, 0, "\x01") +
                           record("MMEMTOTAL", 0xCE, 7, 1, le_double(-1234.5)) +
                           text_record("MMEMTRIM", "1T") +
                           record("MMEMVACIA", 0xC4, 1, 0, le_double(0)) + "\x1A";
  EXPECT_EQ(read(), want);
  EXPECT_EQ(files_in_folder(), 1u) << "no temporary file may remain";

  Variables back;
  ASSERT_TRUE(restore_memfile(file_, back, error_)) << error_;
  // back started empty, so every name in it came from the file, and these must be exactly the MMEM
  // names that were saved.
  EXPECT_EQ(back.names_with_prefix(""), vars.names_with_prefix("MMEM"));
  for (const auto& name : vars.names_with_prefix("MMEM")) EXPECT_EQ(back.get(name), vars.get(name)) << name;
}

TEST_F(MemfileTest, RestoresAHandBuiltFileAdditively) {
  // Names out of order and display widths the reader must ignore.
  write(record("MMEMPAGINA", 0xCE, 9, 3, le_double(66)) + text_record("MMEMAVISO", "\x07") +
        record("MMEMINICIO", 0xC4, 1, 0, le_double(make_date(2021, 12, 31).julian)) +
        record("MMEMNO", 0xCC, 1, 0, std::string(1, '\0')) + "\x1A");
  Variables vars;
  vars.declare("MMEMPAGINA", 72);
  vars.declare("MMEMDOS", "+");
  ASSERT_TRUE(restore_memfile(file_, vars, error_)) << error_;
  // 66 is taken from the file and replaces the 72 declared before the restore.
  EXPECT_EQ(vars.number("MMEMPAGINA"), 66);
  EXPECT_EQ(vars.text("MMEMAVISO"), "\x07");
  EXPECT_EQ(vars.date("MMEMINICIO"), make_date(2021, 12, 31));
  EXPECT_FALSE(vars.logical("MMEMNO"));
  EXPECT_EQ(vars.text("MMEMDOS"), "+");  // untouched by the file
}

// Each damaged file must be refused with MMEMTRIM still "1T" and no name added, so no record may
// be applied until the whole file has been checked.
TEST_F(MemfileTest, DamagedFileIsRefusedAndChangesNothing) {
  const std::string good = text_record("MMEMTRIM", "2T");
  const struct {
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"", "end mark"},
      {good, "end mark"},
      {good + good.substr(0, 20), "cut short"},
      {record("MMEMPAGINA", 0xCE, 2, 0, "\0\0\0\0") + "\x1A", "cut short"},
      {text_record("MMEMTRIM", "1T").substr(0, 33) + "\x1A", "cut short"},
      {record("MMEMX", 0xC9, 1, 0, "x") + "\x1A", "unknown type 0xC9"},
      {record("MMEMX", 0xC3, 2, 0, "ab") + "\x1A", "zero byte"},
      {record("MMEMX", 0xC3, 0, 0, "") + "\x1A", "zero byte"},
      {record("", 0xCC, 1, 0, "\x01") + "\x1A", "no valid name"},
      {record("MMEMFECHA", 0xC4, 1, 0, le_double(2.5)) + "\x1A", "day number"},
  };
  for (const auto& c : cases) {
    write(c.bytes);
    Variables vars;
    vars.declare("MMEMTRIM", "1T");
    EXPECT_FALSE(restore_memfile(file_, vars, error_)) << c.fault;
    // The error must name both the file's path and the fault text from the table.
    EXPECT_NE(error_.find(file_.string()), std::string::npos) << error_;
    EXPECT_NE(error_.find(c.fault), std::string::npos) << error_;
    EXPECT_EQ(vars.text("MMEMTRIM"), "1T") << c.fault;
    EXPECT_EQ(vars.names_with_prefix("").size(), 1u) << c.fault;
  }
  Variables vars;
  // A missing file also fails, and the error names it.
  EXPECT_FALSE(restore_memfile(dir_ / "NOEXISTE.MEM", vars, error_));
  EXPECT_NE(error_.find("NOEXISTE.MEM"), std::string::npos) << error_;
}

// Both a name too long for the header and a list value must fail before the old file is replaced.
TEST_F(MemfileTest, SaveThatCannotCompleteKeepsTheOldFile) {
  write(text_record("MMEMTRIM", "1T") + "\x1A");
  const std::string before = read();
  Variables too_long, list;
  too_long.declare("MMEMNOMBRELARGO", "x");
  list.declare("MMEMLISTA", List{Value(1)});
  for (const Variables* vars : {&too_long, &list}) {
    EXPECT_FALSE(save_memfile(file_, *vars, "MMEM", error_));
    EXPECT_NE(error_.find("MMEM"), std::string::npos) << error_;
    EXPECT_EQ(read(), before);
  }
  // No variable in too_long has the prefix MOPCION, so this failure comes from the missing folder
  // NOHAY.
  EXPECT_FALSE(save_memfile(dir_ / "NOHAY" / "LIQMEMOR.MEM", too_long, "MOPCION", error_));
  EXPECT_NE(error_.find("NOHAY"), std::string::npos) << error_;
  EXPECT_EQ(files_in_folder(), 1u);
}

TEST_F(MemfileTest, UpdateReplacesOnlyTheChangedVariables) {
  Variables on_disk;  // as another program left it
  on_disk.declare("MMEMA", 1);
  on_disk.declare("MMEMB", 2);
  on_disk.declare("MMEMD", "otro");
  ASSERT_TRUE(save_memfile(file_, on_disk, "MMEM", error_));

  Variables mine;
  mine.declare("MMEMA", 5);
  mine.declare("MMEMB", 9);  // stale: not changed by this program
  mine.declare("MMEMC", 3);  // unknown to the file: added
  // Only MMEMA is named as changed. MMEMB keeps the value on disk (2), MMEMC is still written
  // because the file lacks it, and MMEMD is left as it was.
  ASSERT_TRUE(update_memfile(file_, mine, "MMEM", {"MMEMA"}, error_)) << error_;

  Variables back;
  ASSERT_TRUE(restore_memfile(file_, back, error_));
  EXPECT_EQ(back.number("MMEMA"), 5);
  EXPECT_EQ(back.number("MMEMB"), 2);
  EXPECT_EQ(back.number("MMEMC"), 3);
  EXPECT_EQ(back.text("MMEMD"), "otro");
  // Naming a variable outside the prefix throws std::logic_error instead of returning false.
  EXPECT_THROW((void)update_memfile(file_, mine, "MMEM", {"MOPCION"}, error_), std::logic_error);
}

TEST_F(MemfileTest, UpdatesFromTwoProcessesAreNeverLost) {
  Variables start;
  start.declare("MMEMA", 0);
  start.declare("MMEMB", 0);
  ASSERT_TRUE(save_memfile(file_, start, "MMEM", error_));
  constexpr int kRounds = 60;
  // Each process starts from a copy of start and rewrites only its own variable 60 times, so a
  // final value below 60 means one process overwrote the other's update.
  const auto run = [&](const char* name) {
    Variables mine = start;
    for (int i = 1; i <= kRounds; ++i) {
      mine.declare(name, i);
      if (!update_memfile(file_, mine, "MMEM", {name}, error_)) return false;
    }
    return true;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child runs MMEMB and reports the result through its exit status; _exit ends it without
  // running the exit handlers or static destructors it inherited from the parent.
  if (child == 0) ::_exit(run("MMEMB") ? 0 : 1);
  EXPECT_TRUE(run("MMEMA")) << error_;
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child must have exited normally with status 0, meaning every one of its updates succeeded.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  Variables back;
  ASSERT_TRUE(restore_memfile(file_, back, error_));
  EXPECT_EQ(back.number("MMEMA"), kRounds);
  EXPECT_EQ(back.number("MMEMB"), kRounds);
  EXPECT_EQ(files_in_folder(), 1u);
}

}  // namespace
}  // namespace rt
