// Tables found damaged or read-only at start-up: the program names the file and what is wrong
// and does not start (exit code 1 in main), instead of running on them and failing later, and
// it has written nothing to them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/table/error.h"
#include "support/file_bytes.h"
#include "support/scenario.h"

namespace taxelia::testing {
namespace {

namespace fs = std::filesystem;
using testing_support::file_bytes;

std::uint32_t le(const std::string& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

void put_le(std::string& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i, v >>= 8) b[at + i] = static_cast<char>(v & 0xFF);
}

void rewrite(const fs::path& file, const std::function<void(std::string&)>& change) {
  std::string bytes = file_bytes(file);
  change(bytes);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The start-up's refusal, or "" when the program started.
std::string refusal(Scenario& s) {
  try {
    (void)s.run();
    return "";
  } catch (const rt::TableError& e) {
    return e.what();
  }
}

TEST(StartUpFaults, ATableThatDisagreesWithItsHeaderOrScreenTextsCutShortAreNamed) {
  const struct {
    const char* what;
    const char* file;
    std::function<void(std::string&)> damage;
    std::vector<std::string> said;
  } cases[] = {
      {"header counts records the file lacks", "LIQRETEN.DBF", [](std::string& b) { put_le(b, 4, 5); },
       {"LIQRETEN.DBF", "counts 5 records", "holds 0"}},
      {"screen texts cut short", "LIQTEXTO.DBF",
       [](std::string& b) {
         const std::uint32_t count = le(b, 4, 4), start = le(b, 8, 2), length = le(b, 10, 2);
         put_le(b, 4, count - 19);  // a whole screen gone, header and file agreeing
         b.resize(start + (count - 19) * length);
       },
       {"LIQTEXTO.DBF", "screen lines", "install the edition again"}},
  };
  for (const auto& c : cases) {
    Scenario s;
    ASSERT_EQ(s.run(), std::nullopt) << "the first start lays the tables";
    rewrite(s.folder() / c.file, c.damage);
    const std::string before = file_bytes(s.folder() / c.file);
    const std::string said = refusal(s);
    for (const std::string& part : c.said) EXPECT_NE(said.find(part), std::string::npos) << c.what << ": " << said;
    EXPECT_EQ(file_bytes(s.folder() / c.file), before) << c.what << ": written to";
  }
}

// Run by a user who may not write the table (as root, in a child that becomes "nobody").
TEST(StartUpFaults, AReadOnlyTableIsNamedAtStartUp) {
  Scenario s;
  ASSERT_EQ(s.run(), std::nullopt);
  const fs::path table = s.folder() / "LIQIVA.DBF";
  fs::permissions(table, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (::geteuid() != 0) {
    const std::string said = refusal(s);
    EXPECT_NE(said.find("LIQIVA.DBF: the file is read-only"), std::string::npos) << said;
    return;
  }
  constexpr uid_t kNobody = 65534;
  for (const auto& entry : fs::recursive_directory_iterator(s.root())) ::chown(entry.path().c_str(), kNobody, kNobody);
  ::chown(s.root().c_str(), kNobody, kNobody);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    const std::string said = refusal(s);
    if (said.find("LIQIVA.DBF: the file is read-only") == std::string::npos) {
      std::fprintf(stderr, "said: %s\n", said.c_str());
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot become another user here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the read-only table was not named";
}

}  // namespace
}  // namespace taxelia::testing
