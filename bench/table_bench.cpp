// Speed of the table engine against plain file I/O of the same bytes, measured in the same
// run: appending 100,000 records of about 400 bytes, reading them all (record by record,
// reading ahead, in one pass), rebuilding an index and seeking partial keys. Prints each figure
// and its ratio to the plain I/O.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/value/number.h"

namespace {

using Clock = std::chrono::steady_clock;
// Sets how many records each append loop writes and so how many the scans, the index rebuild and
// the seeks later work over.
constexpr std::uint32_t kRecords = 100'000;
// Sets how many keys and random offsets are drawn; the report's labels spell the count out as
// 10000, so they must change with it.
constexpr int kSeeks = 10'000;

// Wall time from the steady clock, which is not moved by changes to the system clock.
double seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of three runs, to keep other load on the machine out of the figures.
double best_of_three(const std::function<void()>& work) {
  // One run and then two more, keeping the least; the work runs three times, so what it adds to
  // sum or found is counted three times.
  double best = seconds(work);
  for (int i = 0; i < 2; ++i) best = std::min(best, seconds(work));
  return best;
}

// The ratio divides the engine's time by the baseline's, so a ratio above 1 means the engine is
// slower.
void report(const char* what, double engine, const char* baseline_what, double baseline) {
  std::printf("%-34s %8.3f s   %-30s %8.3f s   ratio %6.2f\n", what, engine, baseline_what, baseline, engine / baseline);
}

// The 0644 mode only matters when O_CREAT is among the flags; any failure prints the path with its
// error and exits with status 1.
int open_or_die(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  return fd;
}

// Thirteen fields whose widths add up to 400; put() addresses them by position from 1, in this
// order.
const std::vector<rt::FieldSpec> kFields = {
    {"NUMEMPRE", 'N', 3},   {"NUMERO", 'N', 4},     {"NOMBRE", 'C', 35},   {"NIF", 'C', 10},
    {"DOMICILIO", 'C', 100}, {"MUNIC", 'C', 40},     {"PROVI", 'C', 20},    {"CODIGPOS", 'C', 5},
    {"NOTAS", 'C', 150},    {"IMPORTE1", 'N', 12, 2}, {"IMPORTE2", 'N', 12, 2}, {"FECHA", 'D', 8},
    {"ACTIVO", 'L', 1},
};

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "taxbench-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(pattern.data());
  const auto table_path = dir / "BENCH.DBF";
  const auto plain_path = dir / "PLAIN.DAT";
  rt::Table::create(table_path, kFields);

  // Append: a blank record, then every field written, as the application saves a record.
  double append = 0;
  // Taken from the table, so the plain I/O moves exactly as many bytes per record as the engine
  // does.
  std::size_t record_length = 0;
  {
    rt::Table t(table_path);
    record_length = t.record_length();
    // Timed once rather than best of three, because each run adds records and the table must hold
    // exactly kRecords for the reads that follow.
    append = seconds([&] {
      for (std::uint32_t i = 0; i < kRecords; ++i) {
        t.append_blank();
        // Cycles declarant numbers 1 to 998, while the second field steps once every 998 records;
        // for example i = 1000 gives 3 and 2.
        t.put(1, static_cast<int>(i % 998 + 1));
        t.put(2, static_cast<int>(i / 998 + 1));
        t.put(3, "NOMBRE DEL PERCEPTOR " + std::to_string(i));
        t.put(4, "12345678Z");
        t.put(5, "CALLE MAYOR");
        t.put(6, "VALENCIA");
        t.put(7, "VALENCIA");
        t.put(8, "46001");
        t.put(9, "");
        t.put(10, i * 1.25);
        t.put(11, i * 0.15);
        t.put(12, rt::Value(rt::Date{2459581}));
        t.put(13, true);
      }
      t.unlock();
    });
  }
  // One record of spaces, used both by the plain writes and by the whole-record appends.
  const std::string record(record_length, ' ');
  const double plain_write = seconds([&] {
    const int fd = open_or_die(plain_path, O_WRONLY | O_CREAT | O_TRUNC);
    for (std::uint32_t i = 0; i < kRecords; ++i)
      if (::pwrite(fd, record.data(), record.size(), static_cast<off_t>(i * record.size())) < 0) std::exit(1);
    ::close(fd);
  });

  std::printf("%u records of %zu bytes (%.1f MB), page cache warm\n", kRecords, record_length,
              static_cast<double>(kRecords) * static_cast<double>(record_length) / 1e6);
  report("append (blank + 13 fields)", append, "one write per record", plain_write);

  // A separate table, so that BENCH.DBF keeps its filled records for the scans and seeks.
  const auto whole_path = dir / "WHOLE.DBF";
  rt::Table::create(whole_path, kFields);
  {
    rt::Table t(whole_path);
    report("append (whole records)", seconds([&] {
             for (std::uint32_t i = 0; i < kRecords; ++i) t.append_record(record);
           }),
           "one write per record", plain_write);
  }

  const auto read_file = [&] {
    const int fd = open_or_die(table_path, O_RDONLY);
    std::vector<char> block(64 * 1024);
    while (::read(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  };
  // kRecords preads of one record length each, at offsets that ignore the table's header.
  const auto read_records = [&] {
    const int fd = open_or_die(table_path, O_RDONLY);
    std::string buffer(record_length, ' ');
    for (std::uint32_t i = 0; i < kRecords; ++i)
      if (::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(i * record_length)) < 0) std::exit(1);
    ::close(fd);
  };
  const double plain_read = best_of_three(read_file);
  const double plain_record_reads = best_of_three(read_records);

  rt::Table t(table_path);
  double sum = 0;
  const double scan = best_of_three([&] {
    for (t.go_top(); !t.eof(); t.skip()) sum += t.get(2).number();
  });
  report("full scan (skip + one field)", scan, "reading the file, 64 KiB blocks", plain_read);
  report("full scan (skip + one field)", scan, "one pread per record", plain_record_reads);
  // Read-ahead holds for the lifetime of this object, which is only the loop's scope.
  const double ahead = best_of_three([&] {
    const rt::ReadAhead reading_ahead(t);
    for (t.go_top(); !t.eof(); t.skip()) sum += t.get(2).number();
  });
  report("full scan reading ahead", ahead, "reading the file, 64 KiB blocks", plain_read);
  const double pass = best_of_three([&] {
    // Adds byte 5 of each record to sum, so the pass has a result that is printed at the end.
    t.scan([&](std::uint32_t, std::string_view bytes) { sum += static_cast<double>(bytes[5]); });
  });
  report("full pass (scan, one operation)", pass, "reading the file, 64 KiB blocks", plain_read);

  // The key is 3 digits of NUMEMPRE followed by 4 of NUMERO; the partial seeks below match on its
  // first 3 characters.
  t.add_index(dir / "BENCH.NDX", "str(NUMEMPRE,3)+str(NUMERO,4)");
  report("index rebuild", best_of_three([&] { t.reindex(); }), "reading the file, 64 KiB blocks", plain_read);

  std::mt19937 random(22);
  std::vector<std::string> keys;
  std::vector<off_t> offsets;
  for (int i = 0; i < kSeeks; ++i) {
    // Each of 1 to 998 is the NUMEMPRE of some record, so every drawn key has matches in the
    // table.
    keys.push_back(rt::str(static_cast<double>(random() % 998 + 1), 3));
    offsets.push_back(static_cast<off_t>((random() % kRecords) * record_length));
  }
  int found = 0;
  const double seeks = best_of_three([&] {
    for (const auto& key : keys) found += t.seek(key) ? 1 : 0;
  });
  const double random_reads = best_of_three([&] {
    const int fd = open_or_die(table_path, O_RDONLY);
    std::string buffer(record_length, ' ');
    for (const off_t at : offsets)
      if (::pread(fd, buffer.data(), buffer.size(), at) < 0) std::exit(1);
    ::close(fd);
  });
  report("10000 partial-key seeks", seeks, "10000 random record reads", random_reads);
  std::printf("(checks: sum %.0f, found %d)\n", sum, found);

  std::error_code ec;
  // The error_code overload keeps a failed cleanup from throwing at exit.
  std::filesystem::remove_all(dir, ec);
  return 0;
}
