#pragma once
// The data file of a table (.DBF, dBASE III):
//   header      32 bytes: version 0x03, last update YY MM DD (YY = year - 1900), record count
//               (4 bytes), header length (2), record length (2), reserved; byte 29 = 0x02
//               marks code page 850. All numbers little-endian.
//   fields      32 bytes each: name (11, NUL-padded), type, 4 reserved, length, decimals,
//               14 reserved; then the terminator 0x0D.
//   records     record length bytes each: '*' when deleted, ' ' otherwise, then the fields.
//   end         one byte 0x1A.
// The record count is read from the header whenever it matters, never kept: another
// workstation may have appended since. Every write keeps the file at least as long as its
// header says (an append writes the record before the count), so a file that holds fewer
// records than its header counts is damaged (a copy cut short) and is refused at opening.
// Bytes past the counted records (an append interrupted before its count was written) are
// not shown; the next append writes over them.
//
// Locks (open-file-description locks on the .DBF), at the offsets xBase programs use:
//   header / append lock   byte 1,000,000,000
//   record n               byte 1,000,000,000 + n
//   whole table            1,000,000,001 for 1,000,000,000 bytes (conflicts with every record)
//   opening                byte 999,999,999: shared read lock for the life of a shared open,
//                          write lock for an exclusive one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/field.h"
#include "runtime/table/file_io.h"

namespace rt {

enum class Access { Shared, Exclusive };

class DbfFile {
 public:
  static constexpr std::uint64_t kLockBase = 1'000'000'000;
  static constexpr std::uint64_t kOpenLock = kLockBase - 1;
  static constexpr std::uint64_t kTableLockLength = 1'000'000'000;

  // Writes a new empty table; an existing file is never replaced (TableError).
  static void create(const std::filesystem::path& path, const std::vector<FieldSpec>& fields);

  // Opens and checks the header. TableBusy when another open conflicts with `access`,
  // TableError naming the file when it is missing or damaged, or holds fewer records than its
  // header counts (the message gives both counts).
  DbfFile(const std::filesystem::path& path, Access access);

  const std::string& name() const { return file_.name(); }
  const std::vector<Field>& fields() const { return fields_; }
  std::size_t record_length() const { return record_length_; }
  File& file() { return file_; }

  // Records held completely by the file, as the header says now. A table held exclusively
  // has no other writer: its count is kept here instead of read again.
  std::uint32_t record_count() const;

  // Reads record n (1-based) into out (record_length bytes); false when the file does not
  // hold it completely.
  bool read_record(std::uint32_t recno, char* out) const;
  // Reads up to count records from first into out (count * record_length bytes): how many the
  // file holds completely.
  std::uint32_t read_records(std::uint32_t first, std::uint32_t count, char* out) const;
  // Calls visit(recno, bytes) for records first..last, reading the file in large blocks.
  void for_each_record(std::uint32_t first, std::uint32_t last,
                       const std::function<void(std::uint32_t, std::string_view)>& visit) const;
  // Writes bytes at offset `at` of record n.
  void write_into(std::uint32_t recno, std::size_t at, std::string_view bytes);
  // Writes record n, the one after the last complete record (record_count() + 1 read under
  // the header lock, which the caller holds unless the table is held exclusively), and
  // counts it.
  void append(std::uint32_t recno, std::string_view record);
  // Drops every record (the caller has the table exclusively).
  void zap();

  // How many writes this process has made to the file through any of its opens: what was
  // read ahead before the last of them may be out of date.
  std::uint64_t writes() const { return *writes_; }

 private:
  std::uint64_t record_offset(std::uint32_t recno) const {
    return header_length_ + std::uint64_t{recno - 1} * record_length_;
  }
  std::uint32_t count_in_file() const;
  void write_count(std::uint32_t count);

  File file_;
  std::shared_ptr<std::uint64_t> writes_;  // shared by every open of the file in this process
  std::vector<Field> fields_;
  std::uint32_t header_length_ = 0;
  std::uint32_t record_length_ = 0;
  std::optional<std::uint32_t> own_count_;  // the count of a table held exclusively
};

// The deletion mark of a record's bytes.
inline bool is_deleted(std::string_view record) { return !record.empty() && record[0] == '*'; }

}  // namespace rt
