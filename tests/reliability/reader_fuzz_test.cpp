// The readers of the files a workstation finds in the shared folder, fed damaged copies of the
// kept seeds (tests/reliability/corpus): tables, index files and settings files. Whatever the
// bytes, a reader either works or refuses with its own error naming the file; it never
// crashes, hangs or fails in another way (the sanitizer build checks the memory it touches).
//
// A plain deterministic mutation loop: TAXELIA_FUZZ_ROUNDS damaged files per seed (default
// 200, seconds in CI); more by hand, with TAXELIA_FUZZ_SEED for another sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/memfile/memfile.h"
#include "runtime/table/error.h"
#include "runtime/table/table.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

long from_environment(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atol(text) : fallback;
}

std::vector<fs::path> seeds(const std::string& kind) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(TAXELIA_CORPUS) / kind)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One to four damages of the kinds that files in a shared folder suffer: bytes changed,
// counts and lengths set to edge values, the file cut short or grown, a piece repeated.
std::string damaged(std::string bytes, std::mt19937& random) {
  const auto pick = [&](std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound)(random); };
  static constexpr std::uint32_t kEdges[] = {0, 1, 2, 31, 32, 33, 0x7F, 0x80, 0xFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0xFFFFFFFF};
  for (std::size_t n = 1 + pick(3); n > 0; --n) {
    if (bytes.empty()) bytes.push_back('\0');
    const std::size_t at = pick(bytes.size() - 1);
    switch (pick(5)) {
      case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(7))); break;
      case 1: bytes[at] = static_cast<char>(pick(255)); break;
      case 2: {
        const std::uint32_t edge = kEdges[pick(std::size(kEdges) - 1)];
        for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<char>((edge >> (8 * i)) & 0xFF);
        break;
      }
      case 3: bytes.resize(at); break;
      case 4: bytes.append(pick(64), static_cast<char>(pick(255))); break;
      default: bytes.insert(at, bytes.substr(at, pick(48))); break;
    }
  }
  return bytes;
}

// Every field of every record, in natural order and backwards.
void read_everything(Table& table) {
  for (table.go_top(); !table.eof(); table.skip())
    for (std::size_t f = 1; f <= table.field_count(); ++f) (void)table.get(f);
  for (table.go_bottom(); !table.bof(); table.skip(-1)) (void)table.get(1);
}

struct Reader {
  const char* kind;      // the corpus folder
  const char* file;      // the name it is read under
  std::function<void(const fs::path& folder)> read;  // throws only the reader's own error
};

const Reader kReaders[] = {
    {"table", "LIQEMPRE.DBF",
     [](const fs::path& folder) {
       Table table(folder / "LIQEMPRE.DBF", Access::Shared);
       read_everything(table);
     }},
    {"index", "LIQEMPRE.NDX",
     [](const fs::path& folder) {
       // The table is sound; the index is damaged and must be rebuilt or refused, never trusted.
       Table table(folder / "LIQEMPRE.DBF", Access::Shared);
       table.add_index(folder / "LIQEMPRE.NDX", "NUMERO");
       read_everything(table);
       for (int n : {0, 1, 2, 3, 999}) (void)table.seek(Value(n));
     }},
    {"settings", "LIQMEMOR.MEM",
     [](const fs::path& folder) {
       Variables vars;
       std::string error;
       if (!restore_memfile(folder / "LIQMEMOR.MEM", vars, error) && error.find("LIQMEMOR.MEM") == std::string::npos)
         ADD_FAILURE() << "the error does not name the file: " << error;
     }},
};

TEST(ReaderFuzz, DamagedTablesIndexesAndSettingsAreReadOrRefusedNeverMisread) {
  const long rounds = from_environment("TAXELIA_FUZZ_ROUNDS", 200);
  std::mt19937 random(static_cast<std::mt19937::result_type>(from_environment("TAXELIA_FUZZ_SEED", 2022)));
  const testing_support::TempFolder folder{"fuzz"};
  const std::string sound_table = testing_support::file_bytes(fs::path(TAXELIA_CORPUS) / "table" / "declarants.dbf");
  for (const Reader& reader : kReaders) {
    const auto corpus = seeds(reader.kind);
    ASSERT_FALSE(corpus.empty()) << reader.kind;
    for (const fs::path& seed : corpus) {
      const std::string original = testing_support::file_bytes(seed);
      for (long round = 0; round < rounds; ++round) {
        write(folder / "LIQEMPRE.DBF", sound_table);
        const std::string bytes = damaged(original, random);
        write(folder / reader.file, bytes);
        try {
          reader.read(folder.path());
        } catch (const TableError& e) {
          EXPECT_NE(std::string(e.what()).find("LIQEMPRE"), std::string::npos) << e.what();
        } catch (const std::exception& e) {
          ADD_FAILURE() << seed.filename() << " round " << round << ": " << e.what();
        }
      }
    }
  }
}

}  // namespace
}  // namespace rt
