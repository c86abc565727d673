#include "runtime/table/table.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/table/error.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace rt {
namespace {

bool show_deleted = false;

constexpr std::size_t kAheadBlock = 64 * 1024;

// The exclusive update of several indexes: begun in the order of their file names (the same
// on every workstation, so two writers never wait on each other), committed together; any
// index begun and not committed is abandoned, which marks it for a rebuild.
class IndexUpdate {
 public:
  explicit IndexUpdate(std::vector<Index*> indexes) : indexes_(std::move(indexes)) {
    std::sort(indexes_.begin(), indexes_.end(), [](const Index* a, const Index* b) {
      const std::string na = upper(a->name()), nb = upper(b->name());
      return na != nb ? na < nb : a->id() < b->id();
    });
    for (Index* ix : indexes_) {
      ix->begin_update();
      ++begun_;
    }
  }
  IndexUpdate(const IndexUpdate&) = delete;
  IndexUpdate& operator=(const IndexUpdate&) = delete;
  ~IndexUpdate() {
    for (std::size_t i = committed_; i < begun_; ++i) indexes_[i]->abandon();
  }
  void put(std::uint32_t recno, std::string_view record) {
    for (Index* ix : indexes_) ix->put(recno, ix->key().evaluate(record));
  }
  void commit() {
    while (committed_ < begun_) {
      Index* ix = indexes_[committed_++];  // counted first: a failed commit releases the index itself
      ix->commit();
    }
  }

 private:
  std::vector<Index*> indexes_;
  std::size_t begun_ = 0, committed_ = 0;
};

}  // namespace

void set_deleted_visible(bool visible) { show_deleted = visible; }
bool deleted_visible() { return show_deleted; }

void Table::create(const std::filesystem::path& path, const std::vector<FieldSpec>& fields) {
  DbfFile::create(path, fields);
}

Table::Table(const std::filesystem::path& path, Access access)
    : dbf_(path, access), access_(access), names_(dbf_.fields()) {
  record_.assign(dbf_.record_length(), ' ');
  go_top();
}

Table::~Table() = default;

void Table::no_field(std::size_t pos) const { throw TableError(name() + ": no field number " + std::to_string(pos)); }

std::size_t Table::field_pos(std::string_view name) const { return names_.find(name); }

void Table::add_index(const std::filesystem::path& path, std::string_view expression) {
  indexes_.push_back(std::make_unique<Index>(path, expression, dbf_, notices_));
  if (order_ == 0) {
    order_ = indexes_.size();
    go_top();
  }
}

void Table::set_order(std::size_t n) {
  if (n > indexes_.size()) throw TableError(name() + ": no index number " + std::to_string(n));
  order_ = n;
}

void Table::reindex() {
  for (auto& ix : indexes_) ix->rebuild();
  go_top();
}

std::vector<std::string> Table::take_notices() { return std::exchange(notices_, {}); }

std::uint32_t Table::reccount() const { return dbf_.record_count(); }

bool Table::visible() const { return show_deleted || !is_deleted(record_); }

void Table::set_read_ahead(bool on) {
  read_ahead_ = on;
  ahead_count_ = ahead_size_ = ahead_used_ = moves_since_look_ = 0;
  ahead_.clear();
  ahead_.shrink_to_fit();
}

bool Table::reading_ahead() const {
  return read_ahead_ && locked_record_ == 0 && !table_locked_ && ahead_writes_ == dbf_.writes();
}

// Whether, reading ahead, the index and count were looked at lately enough (once a block's
// worth of moves) for this move to go without.
bool Table::looked_lately() { return reading_ahead() && ++moves_since_look_ < records_per_block(); }

std::uint32_t Table::records_per_block() const {
  return static_cast<std::uint32_t>(std::max<std::size_t>(1, kAheadBlock / record_length()));
}

// Sizes the next block, read for record `next`, by how the walk went through the last one: a
// walk that used at least half of it and goes on past it, to a record the next block of the
// same size would hold, reads twice as many next (back to whole blocks through neighbouring
// records, some passed over); any other reads as many as it used of the last one, so that a
// walk in index order whose records lie far apart in the file reads one record at a time
// instead of blocks it mostly passes over.
void Table::weigh_block(std::uint32_t next) {
  if (ahead_count_ == 0) return;
  const std::uint32_t end = ahead_first_ + ahead_count_;
  const bool onwards = next >= end && next - end < ahead_count_ && 2 * ahead_used_ >= ahead_count_;
  ahead_size_ = std::clamp<std::uint32_t>(onwards ? 2 * ahead_count_ : ahead_used_, 1, records_per_block());
}

// Brings the controlling index and the record count up to date, and forgets what was read
// ahead: a workstation may have changed it since.
void Table::sync_order() {
  if (Index* ix = controlling()) known_count_ = ix->sync();
  forget_ahead();
}

void Table::forget_ahead() {
  ahead_count_ = ahead_used_ = 0;  // the next block keeps the size the walk has shown
  moves_since_look_ = 0;
  ahead_writes_ = dbf_.writes();
}

// Reads record recno as the current record's bytes: from the block read ahead when reading
// ahead, otherwise from the file.
bool Table::read(std::uint32_t recno) {
  if (!reading_ahead()) return dbf_.read_record(recno, record_.data());
  const std::size_t length = record_length();
  if (recno < ahead_first_ || recno >= ahead_first_ + ahead_count_) {
    if (recno < 1 || recno > known_count_) return false;
    weigh_block(recno);
    ahead_used_ = ahead_last_ = 0;
    const std::uint32_t size = ahead_size_ == 0 ? records_per_block() : ahead_size_;
    const std::uint32_t wanted = std::min<std::uint32_t>(size, known_count_ - recno + 1);
    ahead_.resize(std::size_t{wanted} * length);
    ahead_first_ = recno;
    ahead_count_ = dbf_.read_records(recno, wanted, ahead_.data());
    if (recno >= ahead_first_ + ahead_count_) return false;
  }
  if (recno != ahead_last_) ++ahead_used_;
  ahead_last_ = recno;
  std::memcpy(record_.data(), ahead_.data() + std::size_t{recno - ahead_first_} * length, length);
  return true;
}

// Writes bytes at offset `at` of record recno. A block read ahead that was up to date stays
// so: it takes the same bytes when it holds the record.
void Table::write_into(std::uint32_t recno, std::size_t at, std::string_view bytes) {
  const bool block_current = ahead_writes_ == dbf_.writes();
  dbf_.write_into(recno, at, bytes);
  if (!block_current) return;
  if (recno >= ahead_first_ && recno < ahead_first_ + ahead_count_)
    std::memcpy(ahead_.data() + std::size_t{recno - ahead_first_} * record_length() + at, bytes.data(), bytes.size());
  ahead_writes_ = dbf_.writes();
}

void Table::to_eof() {
  recno_ = known_count_ + 1;
  record_.assign(dbf_.record_length(), ' ');
  eof_ = true;
}

// From natural position recno, the first visible record in the direction (+1 or -1).
bool Table::walk_natural(std::uint32_t recno, int direction) {
  for (; recno >= 1; recno = direction > 0 ? recno + 1 : recno - 1) {
    if (recno > known_count_) {
      if (direction < 0) continue;
      refresh_count();
      if (recno > known_count_) return false;
    }
    if (!read(recno)) return false;
    if (visible()) {
      recno_ = recno;
      return true;
    }
  }
  return false;
}

// Whether record bytes still carry the key of their index entry: a workstation may have
// changed the key after the index was read, and the record is then no longer there.
bool Table::matches_entry(const Index& ix, std::size_t pos, std::string_view record) {
  char key[128];  // a dBASE key has at most 100 characters
  if (ix.key().length() > sizeof key) return ix.key().evaluate(record) == ix.key_at(pos);
  ix.key().evaluate(record, key);
  return std::string_view(key, ix.key().length()) == ix.key_at(pos);
}

// From index position pos, the first visible record in the direction (+1 or -1).
bool Table::walk_index(std::size_t pos, int direction) {
  const Index& ix = *controlling();
  for (; pos < ix.size(); pos = direction > 0 ? pos + 1 : pos - 1) {
    const std::uint32_t recno = ix.recno_at(pos);
    if (recno <= known_count_ && read(recno) && visible() && matches_entry(ix, pos, record_)) {
      recno_ = recno;
      index_pos_ = pos;
      return true;
    }
  }
  return false;
}

void Table::go_top() { go_end(+1); }

void Table::go_bottom() { go_end(-1); }

// The first visible record walking in direction (+1 from the top, -1 from the bottom).
void Table::go_end(int direction) {
  found_ = false;
  eof_ = bof_ = false;
  Index* ix = controlling();
  sync_order();
  if (!ix) refresh_count();
  const bool landed = ix ? walk_index(direction > 0 ? 0 : ix->size() - 1, direction)
                         : walk_natural(direction > 0 ? 1 : known_count_, direction);
  if (!landed) {
    to_eof();
    bof_ = true;
  }
}

void Table::go_to(std::uint32_t recno) {
  if (!looked_lately()) {
    forget_ahead();
    refresh_count();
  }
  found_ = false;
  eof_ = bof_ = false;
  if (recno >= 1 && recno <= known_count_ && read(recno)) {
    recno_ = recno;
  } else {
    to_eof();
  }
}

// One step in the direction from the current record; false when there is none.
bool Table::step(int direction) {
  const Index* ix = controlling();
  if (eof_ && direction < 0) refresh_count();
  if (!ix) {
    if (eof_) return direction < 0 && walk_natural(known_count_, -1);
    return walk_natural(direction > 0 ? recno_ + 1 : recno_ - 1, direction);
  }
  if (eof_) return direction < 0 && walk_index(ix->size() - 1, -1);
  // Where the last move left the record, when the index still holds it there; each record has
  // one entry, so finding it at that place is finding its place.
  const bool same_place = index_pos_ < ix->size() && ix->recno_at(index_pos_) == recno_;
  const std::size_t pos = same_place ? index_pos_ : ix->position_of(recno_);
  if (pos == Index::npos) return false;
  return walk_index(direction > 0 ? pos + 1 : pos - 1, direction);
}

void Table::skip(long count) {
  found_ = false;
  if (count == 0 || !looked_lately()) sync_order();
  if (count == 0) {
    if (!eof_ && !dbf_.read_record(recno_, record_.data())) to_eof();
    return;
  }
  const int direction = count > 0 ? +1 : -1;
  for (long n = count > 0 ? count : -count; n > 0; --n) {
    const std::uint32_t from = recno_;
    if (step(direction)) {
      eof_ = bof_ = false;
      continue;
    }
    if (direction > 0) {
      to_eof();
    } else {  // nothing before: stay on the first record, at beginning of file
      if (eof_ || !dbf_.read_record(from, record_.data())) {
        to_eof();
      } else {
        recno_ = from;
      }
      bof_ = true;
    }
    return;
  }
}

bool Table::seek(const Value& key) {
  Index* ix = controlling();
  if (!ix) throw TableError(name() + ": seek without an index");
  std::string wanted = ix->key().seek_key(key);
  eof_ = bof_ = found_ = false;
  if (wanted.size() > ix->key().length()) {
    if (!is_blank(std::string_view(wanted).substr(ix->key().length()))) {
      to_eof();
      return false;
    }
    wanted.resize(ix->key().length());
  }
  if (!looked_lately()) sync_order();
  for (std::size_t pos = ix->lower_bound(wanted); pos < ix->size(); ++pos) {
    if (ix->key_at(pos).substr(0, wanted.size()) != wanted) break;
    const std::uint32_t recno = ix->recno_at(pos);
    if (recno <= known_count_ && read(recno) && visible() && matches_entry(*ix, pos, record_)) {
      recno_ = recno;
      index_pos_ = pos;
      return found_ = true;
    }
  }
  to_eof();
  return false;
}

Value Table::get(std::size_t pos) const {
  const Field& f = field(pos);
  return decode_field(f, std::string_view(record_).substr(f.offset, f.length));
}

std::size_t Table::named_field(std::string_view name) const {
  const std::size_t pos = field_pos(name);
  if (pos == 0) throw TableError(this->name() + ": no field " + std::string(name));
  return pos;
}

Value Table::get(std::string_view name) const { return get(named_field(name)); }

double Table::number(std::size_t pos) const {
  const Field& f = field(pos);
  if (f.type != 'N') return get(pos).number();
  return val(std::string_view(record_).substr(f.offset, f.length));
}

void Table::check_writable(std::string_view what) const {
  if (eof_) throw TableError(name() + ": " + std::string(what) + " at end of file (no current record)");
  if (!record_locked())
    throw TableError(name() + ": " + std::string(what) + " record " + std::to_string(recno_) + " without its lock");
}

std::vector<Index*> Table::all_indexes() const {
  std::vector<Index*> out;
  for (const auto& ix : indexes_) out.push_back(ix.get());
  return out;
}

std::vector<Index*> Table::indexes_using(std::size_t field_index) const {
  std::vector<Index*> out;
  for (const auto& ix : indexes_)
    if (ix->key().uses_field(field_index)) out.push_back(ix.get());
  return out;
}

void Table::put(std::size_t pos, const Value& value) {
  const Field& f = field(pos);
  check_writable("writing " + f.name + " of");
  std::string bytes(f.length, ' ');
  encode_field(f, value, bytes.data(), name());
  const auto affected = indexes_using(pos - 1);
  if (affected.empty()) {
    write_into(recno_, f.offset, bytes);
    std::memcpy(record_.data() + f.offset, bytes.data(), f.length);
    return;
  }
  // A key changes: the record and its keys are written under the indexes' locks, the
  // record as it is on disk now with this field changed.
  IndexUpdate update(affected);
  if (!dbf_.read_record(recno_, record_.data())) dbf_.file().fail("record " + std::to_string(recno_) + " vanished");
  std::memcpy(record_.data() + f.offset, bytes.data(), f.length);
  write_into(recno_, f.offset, bytes);
  update.put(recno_, record_);
  update.commit();
}

void Table::put(std::string_view name, const Value& value) { put(named_field(name), value); }

void Table::fill(std::string& record, std::size_t pos, const Value& value) const {
  if (record.size() != record_length()) throw TableError(name() + ": record of the wrong length");
  const Field& f = field(pos);
  encode_field(f, value, record.data() + f.offset, name());
}

void Table::write_record(std::string_view record) {
  if (record.size() != record_length()) throw TableError(name() + ": record of the wrong length");
  check_writable("writing");
  std::vector<Index*> affected;
  for (const auto& ix : indexes_)
    if (ix->key().evaluate(record) != ix->key().evaluate(record_)) affected.push_back(ix.get());
  if (affected.empty()) {
    write_into(recno_, 0, record);
    record_.assign(record);
    return;
  }
  IndexUpdate update(affected);
  write_into(recno_, 0, record);
  record_.assign(record);
  update.put(recno_, record_);
  update.commit();
}

bool Table::append_blank() { return append_record(std::string(dbf_.record_length(), ' ')); }

std::string Table::new_record(std::initializer_list<std::pair<std::string_view, Value>> fields) const {
  std::string record(dbf_.record_length(), ' ');
  for (const auto& [field_name, value] : fields) {
    const Field& f = field(named_field(field_name));
    encode_field(f, value, record.data() + f.offset, name());
  }
  return record;
}

bool Table::append_record(std::string_view record) {
  if (record.size() != dbf_.record_length()) throw TableError(name() + ": record of the wrong length");
  if (!dbf_.file().writable()) dbf_.file().fail("read-only file");
  File& file = dbf_.file();
  if (locked_record_ != 0) {
    file.unlock(DbfFile::kLockBase + locked_record_, 1);
    locked_record_ = 0;
  }
  // A table held exclusively has no other user: neither its header nor the new record is locked.
  const bool shared = access_ != Access::Exclusive;
  if (shared) file.wait_lock(DbfFile::kLockBase, 1, LockKind::Exclusive);
  std::uint32_t recno = 0;
  bool record_lock = false;
  try {
    recno = dbf_.record_count() + 1;
    if (shared && !table_locked_) {
      if (!file.try_lock(DbfFile::kLockBase + recno, 1, LockKind::Exclusive)) {
        file.unlock(DbfFile::kLockBase, 1);
        return false;
      }
      record_lock = true;
    }
    IndexUpdate update(all_indexes());
    dbf_.append(recno, record);
    update.put(recno, record);
    update.commit();
  } catch (...) {
    if (record_lock) file.unlock(DbfFile::kLockBase + recno, 1);
    if (shared) file.unlock(DbfFile::kLockBase, 1);
    throw;
  }
  if (shared) file.unlock(DbfFile::kLockBase, 1);
  if (record_lock) locked_record_ = recno;
  known_count_ = recno_ = recno;
  record_.assign(record);
  eof_ = bof_ = found_ = false;
  return true;
}

void Table::delete_record() {
  check_writable("deleting");
  write_into(recno_, 0, "*");
  record_[0] = '*';
}

void Table::recall() {
  check_writable("recalling");
  write_into(recno_, 0, " ");
  record_[0] = ' ';
}

void Table::zap() {
  if (access_ != Access::Exclusive) throw TableError(name() + ": emptying a table needs it exclusively");
  dbf_.zap();
  for (auto& ix : indexes_) ix->rebuild();
  go_top();
}

void Table::flush() {
  dbf_.file().sync();
  for (auto& ix : indexes_) ix->flush();
}

void Table::scan(const std::function<void(std::uint32_t, std::string_view)>& visit) {
  Index* ix = controlling();
  if (!ix) {
    scan_file_order(visit);
    return;
  }
  const std::uint32_t count = ix->sync();
  std::string record(dbf_.record_length(), ' ');
  for (std::size_t pos = 0; pos < ix->size(); ++pos) {
    const std::uint32_t recno = ix->recno_at(pos);
    if (recno <= count && dbf_.read_record(recno, record.data()) && matches_entry(*ix, pos, record) &&
        (show_deleted || !is_deleted(record)))
      visit(recno, record);
  }
}

void Table::scan_file_order(const std::function<void(std::uint32_t, std::string_view)>& visit) {
  dbf_.for_each_record(1, dbf_.record_count(), [&](std::uint32_t recno, std::string_view record) {
    if (show_deleted || !is_deleted(record)) visit(recno, record);
  });
}

bool Table::lock_record() {
  if (eof_) throw TableError(name() + ": locking at end of file (no current record)");
  File& file = dbf_.file();
  if (table_locked_) {
    file.unlock(DbfFile::kLockBase + 1, DbfFile::kTableLockLength);
    table_locked_ = false;
  }
  if (locked_record_ != recno_) {
    if (locked_record_ != 0) file.unlock(DbfFile::kLockBase + locked_record_, 1);
    locked_record_ = 0;
    if (!file.try_lock(DbfFile::kLockBase + recno_, 1, LockKind::Exclusive)) return false;
    locked_record_ = recno_;
  }
  if (!dbf_.read_record(recno_, record_.data())) dbf_.file().fail("record " + std::to_string(recno_) + " vanished");
  return true;
}

bool Table::lock_table() {
  File& file = dbf_.file();
  if (!table_locked_) {
    if (!file.try_lock(DbfFile::kLockBase + 1, DbfFile::kTableLockLength, LockKind::Exclusive)) return false;
    table_locked_ = true;
    locked_record_ = 0;  // the table lock covers it now
  }
  if (!eof_ && !dbf_.read_record(recno_, record_.data())) to_eof();
  return true;
}

void Table::unlock() {
  File& file = dbf_.file();
  if (table_locked_) file.unlock(DbfFile::kLockBase + 1, DbfFile::kTableLockLength);
  if (locked_record_ != 0) file.unlock(DbfFile::kLockBase + locked_record_, 1);
  table_locked_ = false;
  locked_record_ = 0;
}

bool Table::record_locked() const {
  return access_ == Access::Exclusive || table_locked_ || (locked_record_ != 0 && locked_record_ == recno_);
}

}  // namespace rt
