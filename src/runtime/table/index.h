#pragma once
// Index files (.NDX) of this system. The same bytes on every workstation: all numbers are
// little-endian.
//
//   header (512 bytes)
//     0   8  "TXLNDX" 0x1A 0x01
//     8   4  flags: bit 0 = an update is under way (left set by a writer that died: rebuild)
//     12  4  generation: changes whenever the entries are rewritten from scratch
//     16  4  records: keys are held for records 1..records of the table, one each
//     20  4  sorted entries
//     24  4  journal entries
//     28  2  key length
//     30  2  expression length
//     32  4  signature of the key expression and of the fields it reads
//     36  4  checksum (FNV-1a) of bytes 0..35 and the expression
//     40     expression text (canonical form), zero-padded
//   sorted entries   key bytes + record number (4), ascending by key then record number
//   journal entries  key bytes + record number (4): "record n now has this key", in order
//
// Every operation reads the header again under a shared lock (byte 1,000,000,000 of the
// .NDX) and takes in what changed since it last looked: the journal entries added since, or
// everything when the generation changed. A writer holds the exclusive lock while it writes
// the table's record and the index entries, so readers see both or neither. When the
// journal grows as long as the sorted part, the writer rewrites the sorted part. Records
// appended by a writer that did not index them (the table has more records than the index)
// are indexed by the next user; a damaged file, an interrupted update or an index of
// another key or structure is rebuilt from the table.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/dbf_file.h"
#include "runtime/table/file_io.h"
#include "runtime/table/key_expr.h"

namespace rt {

class Index {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Opens the index of `table` at path for the key expression; builds it when the file is
  // missing, rebuilds it when it is damaged or was made for another key (saying so in
  // notices).
  Index(const std::filesystem::path& path, std::string_view expression, DbfFile& table,
        std::vector<std::string>& notices);

  const std::string& name() const { return file_.name(); }
  const KeyExpr& key() const { return key_; }
  // Which file this is on this machine (two names may reach one file).
  const FileId& id() const { return id_; }

  // Reading: brings the entries up to date with the file and the table, and returns the
  // table's record count read after them. A header unchanged since the last look needs no
  // lock: one read of it is the whole cost.
  std::uint32_t sync();
  std::size_t size() const { return order_.size(); }
  std::uint32_t recno_at(std::size_t pos) const { return order_[pos]; }
  std::string_view key_at(std::size_t pos) const { return key_of(order_[pos]); }
  // First entry whose key, cut to the length of `prefix`, is not below it.
  std::size_t lower_bound(std::string_view prefix) const;
  // Position of a record's entry; npos when the index holds no key for it.
  std::size_t position_of(std::uint32_t recno) const;

  // Writing, between begin_update() (exclusive lock; entries brought up to date; the file
  // marked as being updated) and commit() (entries written; mark cleared; lock released).
  // abandon() releases the lock leaving the mark, so the next user rebuilds the index.
  void begin_update();
  void put(std::uint32_t recno, std::string_view key);
  void commit();
  void abandon();

  // Rebuilds the whole index from the table.
  void rebuild();
  // Forces the file to disk.
  void flush() { file_.sync(); }

 private:
  struct Header;
  std::string_view key_of(std::uint32_t recno) const {
    return std::string_view(keys_).substr(std::size_t{recno - 1} * key_.length(), key_.length());
  }
  bool less(std::uint32_t a, std::uint32_t b) const;
  std::optional<std::string> refresh();
  std::optional<std::string> load(const Header& header);
  std::optional<std::string> apply(std::string_view entries, std::size_t count);
  bool apply_one(std::uint32_t recno, std::string_view key);
  void rebuild_locked(const std::string& reason);
  void write_header(std::uint32_t flags);
  void write_sorted();

  File file_;
  FileId id_;
  DbfFile& table_;
  KeyExpr key_;
  std::vector<std::string>& notices_;

  // The entries as last read: the key of record n at (n-1)*key length, and the records in
  // key order.
  std::string keys_;
  std::vector<std::uint32_t> order_;
  std::uint32_t records_ = 0;
  std::uint32_t generation_ = 0;
  std::uint32_t sorted_ = 0;
  std::uint32_t journal_ = 0;
  bool loaded_ = false;

  std::string seen_header_;  // the last sound header read or written, empty when none
  std::string pending_;      // journal entries of the update under way
  std::size_t pending_count_ = 0;
  bool updating_ = false;
};

}  // namespace rt
