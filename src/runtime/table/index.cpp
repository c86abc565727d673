/*
 * Keeps an in-memory copy of an .NDX file's entries and keeps it in step with a file other
 * processes share. keys_ holds each record's key by record number, and order_ holds the record
 * numbers in key order. sync rereads the header, taking a shared lock unless the header is
 * byte-identical to the last one seen. refresh then takes in the new journal entries through
 * apply, or reloads everything through load. Writers call begin_update, then put for each changed
 * record, then commit, which appends pending_ to the journal or rewrites the sorted part. A
 * failure in between goes through abandon, which leaves the update mark in the file so the next
 * user rebuilds.
 */
#include "runtime/table/index.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <numeric>
#include <optional>

#include "runtime/table/error.h"

namespace rt {
namespace {

constexpr char kMagic[8] = {'T', 'X', 'L', 'N', 'D', 'X', 0x1A, 0x01};
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kFixedHeader = 40;
// kChecksummed covers header bytes 0..35, those before the checksum field at 36. kLock is the one
// byte locked, far past any entry data. kSmallBatch is the most journal entries applied one at a
// time. The journal may reach kMinJournal entries before commit rewrites the sorted part, even
// when the sorted part is smaller.
constexpr std::size_t kChecksummed = 36;
constexpr std::uint64_t kLock = 1'000'000'000;
constexpr std::uint32_t kUpdating = 1;
constexpr std::size_t kSmallBatch = 32;
constexpr std::uint32_t kMinJournal = 1024;
constexpr std::size_t kLoadBlock = 64 * 1024;  // bytes of entries read at a time

// Little-endian decoding, so the file reads the same on every host.
std::uint32_t get32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i, v >>= 8) p[i] = static_cast<unsigned char>(v & 0xFF);
}
// An entry as the file holds it: the key, then the record number.
void append_entry(std::string& out, std::string_view key, std::uint32_t recno) {
  out.append(key);
  unsigned char r[4];
  put32(r, recno);
  out.append(reinterpret_cast<const char*>(r), sizeof r);
}

// Keys of eight to sixteen bytes, as most indexes have, are compared and copied as two words
// that overlap, in place of a library call for each of the thousands an index loads.
std::uint64_t big_endian_word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  // On little-endian hosts the bytes are swapped so that comparing words as unsigned numbers gives
  // memcmp's byte order. For example, "AB" against "AC" first differs in byte 1, which becomes the
  // more significant.
  return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
}
// As memcmp: below, at or above zero as key a sorts before, with or after key b.
int compare_keys(const char* a, const char* b, std::size_t length) {
  if (length < 8 || length > 16) return std::memcmp(a, b, length);
  // For a 12-byte key the words cover bytes 0..7 and 4..11. When the first words are equal, the
  // shared bytes 4..7 are equal too, so the second word is decided by bytes 8..11, as memcmp would
  // decide it.
  for (const std::size_t at : {std::size_t{0}, length - 8}) {
    const std::uint64_t x = big_endian_word(a + at), y = big_endian_word(b + at);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
void copy_key(char* to, const char* from, std::size_t length) {
  if (length < 8 || length > 16) {
    std::memcpy(to, from, length);
    return;
  }
  // Uses the same two overlapping words as compare_keys; the second store rewrites the shared
  // bytes with the values they already hold.
  std::uint64_t first, last;
  std::memcpy(&first, from, sizeof first);
  std::memcpy(&last, from + length - 8, sizeof last);
  std::memcpy(to, &first, sizeof first);
  std::memcpy(to + length - 8, &last, sizeof last);
}

std::uint32_t get16(const unsigned char* p) { return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8; }
void put16(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v & 0xFF);
  p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

std::uint32_t checksum(const unsigned char* header, std::size_t expression_length) {
  // FNV-1a uses a 32-bit offset basis and prime. It covers the fixed fields before the checksum
  // and the expression text, but not the zero padding after it.
  std::uint32_t h = 2166136261u;
  const auto mix = [&h](const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  };
  mix(header, kChecksummed);
  mix(header + kFixedHeader, expression_length);
  return h;
}

// A generation nobody has seen: readers compare it with the one they loaded.
std::uint32_t fresh_generation(std::uint32_t previous) {
  // Clock ticks are mixed with the process id so that two writers rewriting close together are
  // unlikely to draw the same value. Only equality with `previous` is excluded outright, by adding
  // one.
  const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const auto mixed = static_cast<std::uint32_t>(now ^ (now >> 32) ^ (std::uint64_t{static_cast<std::uint32_t>(::getpid())} << 12));
  return mixed == previous ? mixed + 1 : mixed;
}

}  // namespace

struct Index::Header {
  std::uint32_t flags = 0, generation = 0, records = 0, sorted = 0, journal = 0, key_length = 0;
  std::uint32_t signature = 0;
  std::string expression;
};

Index::Index(const std::filesystem::path& path, std::string_view expression, DbfFile& table,
             std::vector<std::string>& notices)
    : table_(table), key_(expression, table.fields(), path.filename().string()), notices_(notices) {
  // The canonical expression must fit in the header after the 40 fixed bytes, so at most 472
  // bytes.
  if (key_.canonical().size() > kHeaderSize - kFixedHeader)
    throw TableError(path.filename().string() + ": key expression too long");
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    file_ = File::open(path);
  } else {
    try {
      file_ = File::create_new(path);
    } catch (const TableError&) {
      // A failed create is retried as an open only when the file now exists, which covers a
      // creation race. Any other creation failure is rethrown.
      if (!std::filesystem::exists(path, ec)) throw;
      file_ = File::open(path);  // another workstation created it at the same moment
    }
  }
  id_ = file_.id();
  // For a freshly created empty file, refresh returns an empty reason. sync then builds the index
  // through begin_update and commit without adding a notice.
  sync();
}

bool Index::less(std::uint32_t a, std::uint32_t b) const {
  const int c = std::memcmp(key_of(a).data(), key_of(b).data(), key_.length());
  // Ties on equal keys are broken by record number, so each record has exactly one place in order_
  // and binary searches find it.
  return c < 0 || (c == 0 && a < b);
}

std::size_t Index::lower_bound(std::string_view prefix) const {
  // Only the first m bytes are compared, so a prefix longer than the key is cut to the key length;
  // an empty prefix gives position 0.
  const std::size_t m = std::min(prefix.size(), key_.length());
  const auto it = std::partition_point(order_.begin(), order_.end(), [&](std::uint32_t r) {
    return std::memcmp(key_of(r).data(), prefix.data(), m) < 0;
  });
  return static_cast<std::size_t>(it - order_.begin());
}

std::size_t Index::position_of(std::uint32_t recno) const {
  if (recno == 0 || recno > records_) return npos;
  // The search uses the same ordering that keeps order_ sorted, so with keys_ current it lands on
  // the record's own slot.
  const auto it = std::lower_bound(order_.begin(), order_.end(), recno,
                                   [this](std::uint32_t a, std::uint32_t b) { return less(a, b); });
  return it != order_.end() && *it == recno ? static_cast<std::size_t>(it - order_.begin()) : npos;
}

// Reads the header (under a lock) and takes in what changed. Returns nothing when the
// entries are sound, otherwise why the index must be rebuilt (empty: a file just created,
// not worth a notice).
std::optional<std::string> Index::refresh() {
  unsigned char h[kHeaderSize];
  const std::size_t got = file_.read_at(h, kHeaderSize, 0);
  // After a short header read, the next refresh reloads everything rather than trusting the kept
  // entries.
  loaded_ = loaded_ && got == kHeaderSize;
  if (got == 0) return std::string();
  if (got < kHeaderSize || std::memcmp(h, kMagic, sizeof kMagic) != 0) return "damaged index file";
  Header hd;
  hd.flags = get32(h + 8);
  hd.generation = get32(h + 12);
  hd.records = get32(h + 16);
  hd.sorted = get32(h + 20);
  hd.journal = get32(h + 24);
  hd.key_length = get16(h + 28);
  const std::uint32_t expression_length = get16(h + 30);
  hd.signature = get32(h + 32);
  // The expression length is checked before checksum() reads that many bytes, so it stays inside
  // the 512-byte buffer.
  if (expression_length > kHeaderSize - kFixedHeader || get32(h + 36) != checksum(h, expression_length))
    return "damaged index file";
  hd.expression.assign(reinterpret_cast<const char*>(h + kFixedHeader), expression_length);
  if (hd.flags & kUpdating) return "an update of the index was interrupted";
  if (hd.key_length != key_.length() || hd.expression != key_.canonical() || hd.signature != key_.signature())
    return "index made for another key or table structure";
  const std::uint64_t entry = key_.length() + 4;
  // A file shorter than the sorted and journal entries its header counts is damaged; extra bytes
  // beyond them are not checked.
  if (hd.sorted > hd.records || file_.size() < kHeaderSize + (std::uint64_t{hd.sorted} + hd.journal) * entry)
    return "damaged index file";

  std::optional<std::string> problem;
  // A full reload happens when nothing is loaded, when the generation changed because the sorted
  // part was rewritten, or when the journal shrank. Otherwise only the new journal entries are
  // read. For example, with 10 journal entries kept and 14 in the header, 4 entries are read
  // starting at 512 + (sorted_ + 10) * entry.
  if (!loaded_ || hd.generation != generation_ || hd.journal < journal_) {
    problem = load(hd);
  } else if (hd.journal > journal_) {
    const std::size_t count = hd.journal - journal_;
    std::string entries(count * entry, '\0');
    file_.read_exact(entries.data(), entries.size(), kHeaderSize + (std::uint64_t{sorted_} + journal_) * entry);
    problem = apply(entries, count);
  }
  // After taking in the entries, the record count must match the header, or nothing kept is
  // trusted.
  if (!problem && records_ != hd.records) problem = "damaged index file";
  if (problem) {
    loaded_ = false;
    seen_header_.clear();
    return problem;
  }
  journal_ = hd.journal;
  seen_header_.assign(reinterpret_cast<const char*>(h), kHeaderSize);
  return std::nullopt;
}

// Reads the sorted part a block at a time, so that a large index costs no buffer of its own
// size, then takes in the journal.
std::optional<std::string> Index::load(const Header& hd) {
  const std::size_t klen = key_.length();
  const std::size_t entry = klen + 4;
  // The sorted part holds records 1..sorted, each once, in key order.
  records_ = hd.sorted;
  keys_.assign(std::size_t{records_} * klen, ' ');
  order_.assign(records_, 0);
  std::vector<unsigned char> seen(std::size_t{records_} + 1, 0);
  const std::size_t per_block = std::max<std::size_t>(1, kLoadBlock / entry);
  // For example, a 12-byte key makes 16-byte entries, read 4096 at a time in 64 KiB blocks.
  std::string block(std::min<std::size_t>(per_block, hd.sorted) * entry, '\0');
  std::uint32_t previous_recno = 0;
  for (std::size_t first = 0; first < hd.sorted; first += per_block) {
    const std::size_t count = std::min<std::size_t>(per_block, hd.sorted - first);
    file_.read_exact(block.data(), count * entry, kHeaderSize + first * entry);
    for (std::size_t i = 0; i < count; ++i) {
      const char* e = block.data() + i * entry;
      const std::uint32_t recno = get32(reinterpret_cast<const unsigned char*>(e + klen));
      if (recno == 0 || recno > records_ || seen[recno]) return "damaged index file";
      seen[recno] = 1;
      if (previous_recno != 0) {
        // keys_ is indexed by record number, so the previous entry's key is found through
        // previous_recno. Each entry must follow it by key, then by record number.
        const int c = compare_keys(keys_.data() + std::size_t{previous_recno - 1} * klen, e, klen);
        if (c > 0 || (c == 0 && previous_recno > recno)) return "damaged index file (order)";
      }
      copy_key(keys_.data() + std::size_t{recno - 1} * klen, e, klen);
      previous_recno = recno;
      order_[first + i] = recno;
    }
  }
  std::string journal(std::size_t{hd.journal} * entry, '\0');
  if (!journal.empty()) file_.read_exact(journal.data(), journal.size(), kHeaderSize + std::size_t{hd.sorted} * entry);
  // The sorted part becomes the base that the journal is applied over. journal_ is reset here, and
  // refresh sets it to the header's count once all has succeeded.
  generation_ = hd.generation;
  sorted_ = hd.sorted;
  journal_ = 0;
  loaded_ = true;
  return apply(journal, hd.journal);
}

// Takes in journal entries: a few one by one, many by sorting the changed records and
// merging them with the rest.
std::optional<std::string> Index::apply(std::string_view entries, std::size_t count) {
  const std::size_t klen = key_.length();
  const std::size_t entry = klen + 4;
  const auto recno_at_entry = [&](std::size_t i) {
    return get32(reinterpret_cast<const unsigned char*>(entries.data() + i * entry + klen));
  };
  // Each one-by-one change shifts part of order_, so larger batches are handled by removing the
  // changed records, sorting them by their new keys and merging.
  if (count <= kSmallBatch) {
    for (std::size_t i = 0; i < count; ++i)
      if (!apply_one(recno_at_entry(i), entries.substr(i * entry, klen))) return "damaged index file (journal)";
    return std::nullopt;
  }
  // Each entry adds at most one record, so records_ + count + 1 slots cover every record number
  // seen.
  std::vector<bool> changed(std::size_t{records_} + count + 1, false);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t recno = recno_at_entry(i);
    // Entries must name an existing record or the next one in turn. For example, on 100 records,
    // new entries must name 101, then 102, and so on. A record named twice keeps its last key.
    if (recno == 0 || recno > records_ + 1) return "damaged index file (journal)";
    if (recno == records_ + 1) {
      keys_.append(entries.substr(i * entry, klen));
      ++records_;
    } else {
      std::memcpy(keys_.data() + std::size_t{recno - 1} * klen, entries.data() + i * entry, klen);
    }
    changed[recno] = true;
  }
  std::erase_if(order_, [&](std::uint32_t r) { return changed[r]; });
  std::vector<std::uint32_t> moved;
  for (std::uint32_t r = 1; r <= records_; ++r)
    if (changed[r]) moved.push_back(r);
  const auto by_key = [this](std::uint32_t a, std::uint32_t b) { return less(a, b); };
  std::sort(moved.begin(), moved.end(), by_key);
  std::vector<std::uint32_t> merged;
  merged.reserve(order_.size() + moved.size());
  std::merge(order_.begin(), order_.end(), moved.begin(), moved.end(), std::back_inserter(merged), by_key);
  order_ = std::move(merged);
  return std::nullopt;
}

bool Index::apply_one(std::uint32_t recno, std::string_view key) {
  const std::size_t klen = key_.length();
  const auto by_key = [this](std::uint32_t a, std::uint32_t b) { return less(a, b); };
  if (recno >= 1 && recno <= records_) {
    if (key_of(recno) == key) return true;
    // The entry is removed at the position found through the old key, before that key is
    // overwritten, since position_of searches by the key held.
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(position_of(recno)));
    std::memcpy(keys_.data() + std::size_t{recno - 1} * klen, key.data(), klen);
  } else if (recno == records_ + 1) {
    keys_.append(key);
    ++records_;
  } else {
    return false;
  }
  // upper_bound under `less` places the record after every entry with a smaller key, or an equal
  // key and a smaller record number.
  order_.insert(std::upper_bound(order_.begin(), order_.end(), recno, by_key), recno);
  return true;
}

std::uint32_t Index::sync() {
  // Fast path: when the header bytes equal the last sound header and the table's count matches, no
  // lock is taken.
  if (loaded_ && !seen_header_.empty()) {
    char h[kHeaderSize];
    if (file_.read_at(h, kHeaderSize, 0) == kHeaderSize && std::memcmp(h, seen_header_.data(), kHeaderSize) == 0) {
      const std::uint32_t count = table_.record_count();
      if (count == records_) return count;
    }
  }
  file_.wait_lock(kLock, 1, LockKind::Shared);
  std::optional<std::string> problem;
  try {
    problem = refresh();
  } catch (...) {
    file_.unlock(kLock, 1);
    throw;
  }
  file_.unlock(kLock, 1);
  // Entries that are damaged, or that do not match the table's record count, are repaired under
  // the exclusive lock through begin_update and commit.
  if (!problem) {
    const std::uint32_t count = table_.record_count();
    if (count == records_) return count;
  }
  begin_update();
  commit();
  return table_.record_count();
}

void Index::begin_update() {
  file_.wait_lock(kLock, 1, LockKind::Exclusive);
  // updating_ is set first, so a rebuild_locked during this update leaves the header marked until
  // commit.
  updating_ = true;
  try {
    if (auto problem = refresh()) rebuild_locked(*problem);
    const std::uint32_t count = table_.record_count();
    if (records_ > count) {
      rebuild_locked("the table has fewer records than its index");
    } else if (records_ < count) {  // appended by a writer that did not index them
      std::string entries;
      table_.for_each_record(records_ + 1, count, [&](std::uint32_t recno, std::string_view record) {
        append_entry(entries, key_.evaluate(record), recno);
      });
      const std::size_t added = entries.size() / (key_.length() + 4);
      if (auto problem = apply(entries, added)) file_.fail(*problem);
      pending_ += entries;
      pending_count_ += added;
    }
    // The mark is written before any entry changes, so a writer that dies leaves it set and the
    // next user rebuilds.
    write_header(kUpdating);
  } catch (...) {
    abandon();
    throw;
  }
}

void Index::put(std::uint32_t recno, std::string_view key) {
  // apply_one accepts only an existing record or the next new one. The entry is applied in memory
  // at once and queued for commit.
  if (!apply_one(recno, key)) file_.fail("record " + std::to_string(recno) + " is past the end of the index");
  append_entry(pending_, key, recno);
  ++pending_count_;
}

void Index::commit() {
  try {
    if (pending_count_ > 0) {
      // For example, with 5000 sorted, 4990 journal and 20 pending entries, 5010 > 5000, so the
      // sorted part is rewritten. With only 100 sorted entries the limit is 1024.
      if (journal_ + pending_count_ > std::max(kMinJournal, sorted_)) {
        write_sorted();
      } else {
        // New entries go right after the last journal entry.
        file_.write_at(pending_, kHeaderSize + (std::uint64_t{sorted_} + journal_) * (key_.length() + 4));
        journal_ += static_cast<std::uint32_t>(pending_count_);
      }
    }
    // The unmarked header is written only after the entries, so the mark clears once they are on
    // file.
    write_header(0);
  } catch (...) {
    abandon();
    throw;
  }
  pending_.clear();
  pending_count_ = 0;
  updating_ = false;
  file_.unlock(kLock, 1);
}

void Index::abandon() {
  pending_.clear();
  pending_count_ = 0;
  updating_ = false;
  loaded_ = false;  // the entries in memory may hold changes the file does not
  seen_header_.clear();
  file_.unlock(kLock, 1);
}

void Index::rebuild() {
  file_.wait_lock(kLock, 1, LockKind::Exclusive);
  try {
    rebuild_locked({});
  } catch (...) {
    file_.unlock(kLock, 1);
    throw;
  }
  file_.unlock(kLock, 1);
}

void Index::rebuild_locked(const std::string& reason) {
  if (!reason.empty()) notices_.push_back(name() + ": " + reason + "; rebuilt from " + table_.name());
  loaded_ = false;
  // The file is marked before it is rewritten, so an interrupted rebuild is itself seen as one.
  write_header(kUpdating);
  const std::size_t klen = key_.length();
  const std::uint32_t count = table_.record_count();
  keys_.assign(std::size_t{count} * klen, ' ');
  records_ = 0;
  table_.for_each_record(1, count, [&](std::uint32_t recno, std::string_view record) {
    key_.evaluate(record, keys_.data() + std::size_t{recno - 1} * klen);
    // records_ ends as the last record number visited, and keys_ and order_ are cut to that count.
    records_ = recno;
  });
  keys_.resize(std::size_t{records_} * klen);
  order_.resize(records_);
  std::iota(order_.begin(), order_.end(), 1u);
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) { return less(a, b); });
  write_sorted();
  // Inside begin_update the mark stays until commit; a standalone rebuild clears it here.
  write_header(updating_ ? kUpdating : 0);
  loaded_ = true;
}

// Writes every entry as the sorted part, with an empty journal and a new generation.
void Index::write_sorted() {
  const std::size_t klen = key_.length();
  const std::size_t entry = klen + 4;
  std::string bytes(order_.size() * entry, '\0');
  for (std::size_t i = 0; i < order_.size(); ++i) {
    std::memcpy(bytes.data() + i * entry, key_of(order_[i]).data(), klen);
    put32(reinterpret_cast<unsigned char*>(bytes.data() + i * entry + klen), order_[i]);
  }
  file_.write_at(bytes, kHeaderSize);
  // Truncation drops the old journal and any longer tail left from before.
  file_.truncate(kHeaderSize + bytes.size());
  sorted_ = records_;
  journal_ = 0;
  // A new generation makes every other reader reload the whole index.
  generation_ = fresh_generation(generation_);
}

void Index::write_header(std::uint32_t flags) {
  unsigned char h[kHeaderSize] = {};
  std::memcpy(h, kMagic, sizeof kMagic);
  put32(h + 8, flags);
  put32(h + 12, generation_);
  put32(h + 16, records_);
  put32(h + 20, sorted_);
  put32(h + 24, journal_);
  put16(h + 28, static_cast<std::uint32_t>(key_.length()));
  put16(h + 30, static_cast<std::uint32_t>(key_.canonical().size()));
  put32(h + 32, key_.signature());
  std::memcpy(h + kFixedHeader, key_.canonical().data(), key_.canonical().size());
  put32(h + 36, checksum(h, key_.canonical().size()));
  // seen_header_ is cleared before the write, so a failed write leaves no outdated copy. Only an
  // unmarked header is recorded, so while an update is under way sync always rereads under the
  // lock.
  seen_header_.clear();
  file_.write_at(h, sizeof h, 0);
  if (flags == 0) seen_header_.assign(reinterpret_cast<const char*>(h), sizeof h);
}

}  // namespace rt
