#pragma once
// An open dBASE III table with its indexes and its record pointer: the engine behind the
// work areas.
//
// Nothing is kept between operations but the record pointer (and, for a walk that asks for
// it, records read ahead; see set_read_ahead): every move reads the record
// from the file (pread), every write goes to the file at once (pwrite), and the
// record count is read again from the header at every boundary of a move, so appends and
// changes by other workstations show at the next move. Obtaining a lock reads the record
// again, so a workstation changes what is on disk, not what it saw earlier.
//
// Deleted records are hidden from every move and seek unless set_deleted_visible(true);
// go_to() still reaches a deleted record by its number. Past the last record the table is
// at end of file on the empty record (every field blank, 0, empty date or false) numbered
// record count + 1.
//
// On a shared table a field can only be written, and a record deleted or recalled, while
// this open holds the record's lock or the whole table's; on an exclusive one always.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/table/dbf_file.h"
#include "runtime/table/field.h"
#include "runtime/table/field_names.h"
#include "runtime/table/index.h"
#include "runtime/value/value.h"

namespace rt {

// Whether deleted records are visible (false at start, as the system works).
void set_deleted_visible(bool visible);
bool deleted_visible();

class Table {
 public:
  // Writes a new empty table (TableError when the file exists or a field is wrong).
  static void create(const std::filesystem::path& path, const std::vector<FieldSpec>& fields);

  // Opens a table and goes to its first record. TableBusy when another workstation's open
  // conflicts; TableError when the file is missing or damaged.
  explicit Table(const std::filesystem::path& path, Access access = Access::Shared);
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  ~Table();

  const std::string& name() const { return dbf_.name(); }
  Access access() const { return access_; }

  // Structure. Positions are 1-based; names are case-insensitive.
  const std::vector<Field>& fields() const { return dbf_.fields(); }
  std::size_t field_count() const { return dbf_.fields().size(); }
  const Field& field(std::size_t pos) const {
    if (pos < 1 || pos > field_count()) no_field(pos);
    return dbf_.fields()[pos - 1];
  }
  std::size_t field_pos(std::string_view name) const;  // 0 when the table has no such field
  std::size_t record_length() const { return dbf_.record_length(); }

  // Indexes: opened (built when missing, rebuilt when damaged) and kept up to date by every
  // write of this open. The first index added becomes the order of moves and seeks, and the
  // table goes to its first record in that order.
  void add_index(const std::filesystem::path& path, std::string_view expression);
  std::size_t index_count() const { return indexes_.size(); }
  const Index& index(std::size_t n) const { return *indexes_.at(n - 1); }
  // 0 = natural order (record numbers), n = the n-th index added.
  void set_order(std::size_t n);
  std::size_t order() const { return order_; }
  void reindex();
  // What happened that the operator may want to know (an index found damaged and rebuilt);
  // returned once and forgotten.
  std::vector<std::string> take_notices();

  // Moves.
  void go_top();
  void go_bottom();
  void go_to(std::uint32_t recno);
  void skip(long count = 1);  // skip(0) reads the current record again
  // First visible record whose key begins with the key (text, or a number or date for a key
  // of one such field) in the current index; not found leaves the table at end of file.
  bool seek(const Value& key);
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool found() const { return found_; }
  std::uint32_t recno() const { return recno_; }
  std::uint32_t reccount() const;
  bool deleted() const { return is_deleted(record_); }

  // Fields of the current record, and its bytes as last read (deletion mark first).
  std::string_view record() const { return record_; }
  Value get(std::size_t pos) const;
  Value get(std::string_view name) const;
  // A numeric field's value read straight from the record, for the many boxes of a return
  // read one after another; a field of another type as get(...).number().
  double number(std::size_t pos) const;
  double number(std::string_view name) const { return number(named_field(name)); }
  void put(std::size_t pos, const Value& value);
  void put(std::string_view name, const Value& value);
  // A save of several fields: the record's bytes are assembled first (fill() a field into a
  // copy of record()) and written whole with write_record(), in one write, so that a
  // workstation stopped at any moment leaves the record either as it was or as saved. The
  // indexes whose keys change are updated after the record.
  void fill(std::string& record, std::size_t pos, const Value& value) const;
  void fill(std::string& record, std::string_view name, const Value& value) const { fill(record, named_field(name), value); }
  void write_record(std::string_view record);

  // Appends a blank record, which becomes current and locked. False when another
  // workstation holds the whole table locked.
  bool append_blank();
  // The same with the bytes of a whole record (record_length(), deletion mark first).
  bool append_record(std::string_view record);
  // The bytes of a record with the fields named set and every other field blank, to be
  // appended in one write (TableError for a field the table lacks or a value it cannot hold).
  std::string new_record(std::initializer_list<std::pair<std::string_view, Value>> fields) const;
  void delete_record();
  void recall();
  // Drops every record; the table must be open exclusively.
  void zap();
  // Forces the table and its indexes to disk.
  void flush();
  // Calls visit with the number and bytes of every visible record in the current order,
  // without moving the record pointer.
  void scan(const std::function<void(std::uint32_t, std::string_view)>& visit);
  // The same in the file's order, whatever the current order: the records are read a block at
  // a time, for a walk that puts them in an order of its own.
  void scan_file_order(const std::function<void(std::uint32_t, std::string_view)>& visit);

  // Read-ahead, for a walk that takes no locks on this table (a counting pass, a listing):
  // moves and seeks take the records from blocks read ahead, and look at the index's change
  // journal and the record count once a block instead of at every move, so another
  // workstation's changes show block by block. This open's own writes go into the block as
  // well; a write by another open of the file in this process, or a lock held by this open,
  // makes every read fresh again. Off when the table is opened.
  void set_read_ahead(bool on);
  bool read_ahead() const { return read_ahead_; }

  // Locks, each tried once; a lock obtained reads the current record again. Locking the
  // current record (TableError at end of file) releases every other lock this open holds on
  // the table; the table lock covers every record.
  bool lock_record();
  bool lock_table();
  void unlock();
  bool record_locked() const;  // the current record is writable under a lock of this open

 private:
  [[noreturn]] void no_field(std::size_t pos) const;
  // The number of the field of that name; TableError when the table has none.
  std::size_t named_field(std::string_view name) const;
  bool visible() const;
  bool reading_ahead() const;
  bool looked_lately();
  std::uint32_t records_per_block() const;
  void weigh_block(std::uint32_t next);
  void sync_order();
  void forget_ahead();
  bool read(std::uint32_t recno);
  void write_into(std::uint32_t recno, std::size_t at, std::string_view bytes);
  Index* controlling() const { return order_ == 0 ? nullptr : indexes_[order_ - 1].get(); }
  void refresh_count() { known_count_ = dbf_.record_count(); }
  void to_eof();
  void go_end(int direction);
  bool walk_natural(std::uint32_t recno, int direction);
  bool walk_index(std::size_t pos, int direction);
  static bool matches_entry(const Index& ix, std::size_t pos, std::string_view record);
  bool step(int direction);
  void check_writable(std::string_view what) const;
  std::vector<Index*> all_indexes() const;
  std::vector<Index*> indexes_using(std::size_t field_index) const;

  DbfFile dbf_;
  Access access_;
  FieldNames names_;
  std::vector<std::unique_ptr<Index>> indexes_;
  std::vector<std::string> notices_;
  std::size_t order_ = 0;

  std::string record_;  // the current record as last read
  std::uint32_t recno_ = 0;
  std::size_t index_pos_ = 0;  // the current record's place in the controlling index, when moved there by it
  std::uint32_t known_count_ = 0;
  bool eof_ = true, bof_ = true, found_ = false;

  std::uint32_t locked_record_ = 0;
  bool table_locked_ = false;

  bool read_ahead_ = false;
  std::string ahead_;                 // records ahead_first_.. read in one block
  std::uint32_t ahead_first_ = 0, ahead_count_ = 0;
  std::uint32_t ahead_size_ = 0;        // records the next block reads, 0 a whole block
  std::uint32_t ahead_used_ = 0;        // the block's records served, and the last of them
  std::uint32_t ahead_last_ = 0;
  std::uint32_t moves_since_look_ = 0;  // moves since the index and count were looked at
  std::uint64_t ahead_writes_ = 0;      // the file's writes when the block was read
};

// Read-ahead on a table for the life of a walk that takes no locks on it.
class ReadAhead {
 public:
  explicit ReadAhead(Table& table) : table_(table), was_(table.read_ahead()) { table.set_read_ahead(true); }
  ~ReadAhead() { table_.set_read_ahead(was_); }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

 private:
  Table& table_;
  bool was_;
};

}  // namespace rt
