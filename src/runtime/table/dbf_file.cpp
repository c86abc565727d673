/*
 * Creates, opens and reads or writes dBASE III data files. create lays out the header, one 32-byte
 * descriptor per field, the terminator and the end-of-file mark, while the constructor takes the
 * open lock, checks the header and descriptors against the file's size and builds the field list
 * with each field's offset in the record. Record reads and writes find their place from the header
 * length and record length. Writes raise a counter that writes_of shares among every open of the
 * same file in this process, and an exclusive open keeps the record count in own_count_, which
 * write_count and zap keep current.
 */
#include "runtime/table/dbf_file.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>

#include "runtime/table/error.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"

namespace rt {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr unsigned char kVersion = 0x03;
constexpr unsigned char kVersionWithMemo = 0x83;
constexpr unsigned char kCodePage850 = 0x02;
constexpr char kTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;
// Bytes read per block by for_each_record: records of 100 bytes give 262144 / 100 = 2621 records a
// read.
constexpr std::size_t kScanBlock = 256 * 1024;

// The count of writes of each file open in this process, shared by its opens.
std::shared_ptr<std::uint64_t> writes_of(const FileId& id) {
  // Weak pointers, so a file's counter lives only while some open holds it; a file opened again
  // after every open closed starts again from 0.
  static std::map<FileId, std::weak_ptr<std::uint64_t>> counts;
  // Entries whose opens are all gone are dropped on each call, so the map holds only files open
  // now.
  std::erase_if(counts, [](const auto& entry) { return entry.second.expired(); });
  std::weak_ptr<std::uint64_t>& known = counts[id];
  std::shared_ptr<std::uint64_t> count = known.lock();
  if (!count) {
    count = std::make_shared<std::uint64_t>(0);
    known = count;
  }
  return count;
}

std::uint32_t get_le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  // From the highest byte down, so the first byte is the lowest: 0x41 0x01 gives 0x0141, 321.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

void put_le(unsigned char* p, std::uint32_t v, int bytes) {
  // Lowest byte first; bits beyond `bytes` are dropped, so the caller must pass a value that fits.
  for (int i = 0; i < bytes; ++i, v >>= 8) p[i] = static_cast<unsigned char>(v & 0xFF);
}

// Bytes 1..7 of the header: date of the last update and the record count.
std::string date_and_count(std::uint32_t count) {
  const Ymd d = ymd(today());
  unsigned char b[7];
  // The year as an offset from 1900 in one byte: 2024 is stored as 124, and years past 2155 as
  // 255.
  b[0] = static_cast<unsigned char>(std::clamp(d.year - 1900, 0, 255));
  b[1] = static_cast<unsigned char>(d.month);
  b[2] = static_cast<unsigned char>(d.day);
  put_le(b + 3, count, 4);
  return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

}  // namespace

void DbfFile::create(const std::filesystem::path& path, const std::vector<FieldSpec>& fields) {
  const std::string file_name = path.filename().string();
  if (fields.empty()) throw TableError(file_name + ": a table needs at least one field");
  if (fields.size() > 1000) throw TableError(file_name + ": too many fields");
  std::unordered_set<std::string> names;
  // Starts at 1 for the deletion mark that opens every record.
  std::size_t record_length = 1;
  for (const auto& f : fields) {
    if (auto why = check_field(f); !why.empty()) throw TableError(file_name + ": " + why);
    // Names are compared in upper case, so "Total" and "TOTAL" are the same field.
    if (!names.insert(upper(f.name)).second) throw TableError(file_name + ": field " + f.name + " twice");
    record_length += f.length;
  }
  // The record length must fit the two header bytes it is stored in.
  if (record_length > 65535) throw TableError(file_name + ": record too long");

  // The 32-byte header, 32 bytes per field and the terminator: three fields give 32 + 96 + 1 =
  // 129. The string has one byte more for the end-of-file mark, and starts zeroed so reserved
  // bytes and name padding are NUL.
  const std::size_t header_length = kHeaderSize + kDescriptorSize * fields.size() + 1;
  std::string bytes(header_length + 1, '\0');
  auto* h = reinterpret_cast<unsigned char*>(bytes.data());
  h[0] = kVersion;
  const std::string dc = date_and_count(0);
  std::memcpy(h + 1, dc.data(), dc.size());
  put_le(h + 8, static_cast<std::uint32_t>(header_length), 2);
  put_le(h + 10, static_cast<std::uint32_t>(record_length), 2);
  h[29] = kCodePage850;
  unsigned char* d = h + kHeaderSize;
  for (const auto& f : fields) {
    const std::string name = upper(f.name);
    // check_field allows at most 10 characters, so the 11th name byte stays NUL.
    std::memcpy(d, name.data(), name.size());
    d[11] = static_cast<unsigned char>(f.type);
    // check_field caps every length at 254, so it fits the one byte.
    d[16] = static_cast<unsigned char>(f.length);
    d[17] = static_cast<unsigned char>(f.decimals);
    d += kDescriptorSize;
  }
  bytes[header_length - 1] = kTerminator;
  bytes[header_length] = kEndOfFile;
  File file = File::create_new(path);
  file.write_at(bytes, 0);
}

DbfFile::DbfFile(const std::filesystem::path& path, Access access)
    : file_(File::open(path)), writes_(writes_of(file_.id())) {
  if (!file_.try_lock(kOpenLock, 1, access == Access::Shared ? LockKind::Shared : LockKind::Exclusive))
    throw TableBusy(name() + ": in use by another workstation");

  unsigned char h[kHeaderSize];
  if (file_.read_at(h, kHeaderSize, 0) != kHeaderSize) file_.fail("not a dBASE table (file too short)");
  // The size after the header: a workstation appending meanwhile writes its record before the
  // count, so the count read first never exceeds the records the size shows.
  const std::uint64_t size = file_.size();
  // 0x83 tables are read too, but their memo fields fail check_field below.
  if (h[0] != kVersion && h[0] != kVersionWithMemo) file_.fail("not a dBASE III table");
  header_length_ = get_le(h + 8, 2);
  record_length_ = get_le(h + 10, 2);
  // At least one descriptor and the terminator (32 + 32 + 1 = 65), and no longer than the file.
  if (header_length_ < kHeaderSize + kDescriptorSize + 1 || header_length_ > size)
    file_.fail("damaged header (header length)");
  // The deletion mark and at least one field byte.
  if (record_length_ < 2) file_.fail("damaged header (record length)");

  // Everything between the 32-byte header and the first record, the terminator included.
  std::string descriptors(header_length_ - kHeaderSize, '\0');
  file_.read_exact(descriptors.data(), descriptors.size(), kHeaderSize);
  std::unordered_set<std::string> names;
  std::size_t offset = 1;
  std::size_t at = 0;
  for (;; at += kDescriptorSize) {
    // The terminator is looked for before the bound, so it may be the very last byte: with a
    // header of 65 the one descriptor is read at 0 and the terminator found at 32.
    if (at < descriptors.size() && descriptors[at] == kTerminator) break;
    if (at + kDescriptorSize > descriptors.size()) file_.fail("damaged header (no end of the field list)");
    const auto* d = reinterpret_cast<const unsigned char*>(descriptors.data() + at);
    Field f;
    // strnlen stops at 11, so a name that fills its slot without a NUL is still read inside it.
    f.name = upper(std::string(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), 11)));
    f.type = static_cast<char>(d[11]);
    f.length = d[16];
    f.decimals = d[17];
    // Field offsets count from 1, after the deletion mark.
    f.offset = offset;
    if (auto why = check_field(f); !why.empty()) file_.fail("damaged header (" + why + ")");
    if (!names.insert(f.name).second) file_.fail("damaged header (field " + f.name + " twice)");
    offset += f.length;
    fields_.push_back(std::move(f));
  }
  if (fields_.empty()) file_.fail("damaged header (no fields)");
  // The fields must fill the record exactly, or every offset would be misplaced.
  if (offset != record_length_) file_.fail("damaged header (record length does not match the fields)");
  const std::uint32_t stated = get_le(h + 4, 4);
  if (const std::uint64_t held = (size - header_length_) / record_length_; stated > held)
    file_.fail("the header counts " + std::to_string(stated) + " records, the file holds " + std::to_string(held) +
               "; the table is damaged and is not used");
  // Only an exclusive open may trust its own count, since no other workstation can append.
  if (access == Access::Exclusive) own_count_ = count_in_file();
}

std::uint32_t DbfFile::record_count() const { return own_count_ ? *own_count_ : count_in_file(); }

std::uint32_t DbfFile::count_in_file() const {
  unsigned char b[4];
  // The count is read from the file on every call, as other workstations may have appended.
  file_.read_exact(b, sizeof b, 4);
  const std::uint32_t stated = get_le(b, 4);
  const std::uint64_t size = file_.size();
  // Integer division leaves out a partial record and the end-of-file mark: header 129, record 50
  // and size 230 give 2 complete records, so a stated count of 3 returns 2.
  const std::uint64_t complete = size > header_length_ ? (size - header_length_) / record_length_ : 0;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(stated, complete));
}

bool DbfFile::read_record(std::uint32_t recno, char* out) const {
  // A recno of 0 is refused before record_offset, which would otherwise count from before the
  // header; a short read past the end gives false.
  return recno >= 1 && file_.read_at(out, record_length_, record_offset(recno)) == record_length_;
}

std::uint32_t DbfFile::read_records(std::uint32_t first, std::uint32_t count, char* out) const {
  if (first < 1 || count == 0) return 0;
  const std::size_t got = file_.read_at(out, std::size_t{count} * record_length_, record_offset(first));
  // A record cut short at the file's end is not counted.
  return static_cast<std::uint32_t>(got / record_length_);
}

void DbfFile::for_each_record(std::uint32_t first, std::uint32_t last,
                              const std::function<void(std::uint32_t, std::string_view)>& visit) const {
  // Records are numbered from 1, so a first of 0 starts at 1.
  first = std::max<std::uint32_t>(first, 1);
  if (first > last) return;
  // At least one record a block even when a record is longer than the block, and no more than the
  // range asks for.
  const std::uint32_t per_block =
      std::min(last - first + 1, static_cast<std::uint32_t>(std::max<std::size_t>(1, kScanBlock / record_length_)));
  // Taken once and not cleared: every byte visited has just been read into it.
  const auto block = std::make_unique_for_overwrite<char[]>(std::size_t{per_block} * record_length_);
  for (std::uint32_t recno = first; recno <= last;) {
    const std::uint32_t n = std::min(per_block, last - recno + 1);
    const std::size_t got = file_.read_at(block.get(), std::size_t{n} * record_length_, record_offset(recno));
    const auto whole = static_cast<std::uint32_t>(got / record_length_);
    for (std::uint32_t i = 0; i < whole; ++i)
      visit(recno + i, std::string_view(block.get() + std::size_t{i} * record_length_, record_length_));
    // A short read means the file ends here; later records are not visited.
    if (whole < n) return;
    recno += n;
  }
}

void DbfFile::write_into(std::uint32_t recno, std::size_t at, std::string_view bytes) {
  // The counter rises before the write, so a write that throws still marks read-ahead data as out
  // of date.
  ++*writes_;
  file_.write_at(bytes, record_offset(recno) + at);
}

void DbfFile::write_count(std::uint32_t count) {
  ++*writes_;
  // Date and count are written together at bytes 1..7.
  file_.write_at(date_and_count(count), 1);
  if (own_count_) own_count_ = count;
}

void DbfFile::append(std::uint32_t recno, std::string_view record) {
  std::string bytes(record);
  // The record and the new end-of-file mark go in one write, and the count only after it, so the
  // file is never shorter than its header counts.
  bytes.push_back(kEndOfFile);
  file_.write_at(bytes, record_offset(recno));
  write_count(recno);
}

void DbfFile::zap() {
  // The header with a count of 0 and the end-of-file mark after it, in one write: a program
  // stopped after it leaves a table that reads empty whether its reader goes by the count or by
  // the mark, and only then are the old records cut off.
  std::string head(header_length_, '\0');
  // The current header is read back so the field descriptors are kept as they are.
  file_.read_exact(head.data(), head.size(), 0);
  const std::string dc = date_and_count(0);
  head.replace(1, dc.size(), dc);
  head.push_back(kEndOfFile);
  ++*writes_;
  file_.write_at(head, 0);
  if (own_count_) own_count_ = 0;
  // The file is cut just past the end-of-file mark written above.
  file_.truncate(header_length_ + 1);
}

}  // namespace rt
