/*
 * Saves, restores and merges memory-variable files. Saving collects the variables with a prefix
 * into a name-ordered map, encodes each one as a 32-byte header and a body, adds the end mark, and
 * writes the bytes to a temporary file that is renamed over the target. Restoring reads the whole
 * file, decodes it into a local map, and only then declares the variables, so a fault leaves them
 * unchanged. Updating locks the current file, then re-reads, merges and writes it under that lock,
 * and retries when another program has replaced the file in the meantime.
 */
#include "runtime/memfile/memfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <tuple>

#include "runtime/text/strings.h"

namespace rt {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kNameField = 11;  // ten characters and at least one zero byte
constexpr std::size_t kMaxName = 10;
constexpr std::size_t kMaxText = 0xFFFE;  // the length field also counts the closing zero
constexpr unsigned char kText = 0xC3;
constexpr unsigned char kNumber = 0xCE;
constexpr unsigned char kDate = 0xC4;
constexpr unsigned char kLogical = 0xCC;
constexpr char kEndMark = 0x1A;

// The variables of a file by name; std::map keeps them in the ascending order the file needs.
using Records = std::map<std::string, Value>;

// Reads errno, so it must run before any call that could change errno.
std::string system_error(const std::string& what, const std::filesystem::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the result, which is where some file systems report write errors.
  bool close() {
    const int fd = fd_;
    // The descriptor is marked closed before closing, so the destructor never closes it a second
    // time, even when close fails.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// ---- encoding ----

void put_le(std::string& out, std::uint64_t value, int bytes) {
  // Appends the low byte first: put_le(out, 0x1234, 2) appends 0x34, then 0x12.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t get_le(std::string_view in, std::size_t pos, int bytes) {
  std::uint64_t value = 0;
  // Walks from the highest byte down, shifting each byte in, which reverses put_le: the bytes 0x34
  // 0x12 give 0x1234. decode checks that the bytes exist before calling it.
  for (int i = bytes; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(in[pos + static_cast<std::size_t>(i)]);
  return value;
}

// Display width and decimals of a number: from its shortest round-trip decimal text.
std::pair<unsigned, unsigned> number_layout(double value) {
  char buf[400];  // the longest fixed text of a double (smallest subnormal) is about 330 chars
  // Without a precision, to_chars writes the shortest text that reads back as the same double.
  // 1234.5 gives "1234.5" (width 6, 1 decimal) and 100.0 gives "100" (width 3, 0 decimals). A
  // failure falls back to width 255 with no decimals.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc{}) return {255, 0};
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  const auto dot = text.find('.');
  const std::size_t decimals = dot == std::string_view::npos ? 0 : text.size() - dot - 1;
  return {static_cast<unsigned>(std::min<std::size_t>(text.size(), 255)),
          static_cast<unsigned>(std::min<std::size_t>(decimals, 255))};
}

bool encode_record(const std::string& name, const Value& value, std::string& out, std::string& error) {
  if (name.empty() || name.size() > kMaxName) {
    error = "variable name " + name + " does not fit the 10 characters of a memory file";
    return false;
  }
  std::string header(kHeaderSize, '\0');
  // The header starts zeroed, so a name of at most 10 characters always leaves a zero byte at 10,
  // and every unused byte stays zero.
  name.copy(header.data(), name.size());
  std::string body;
  unsigned char type = 0;
  unsigned b16 = 1, b17 = 0;
  switch (value.type()) {
    case Value::Type::Text: {
      const std::string& text = value.text();
      if (text.size() > kMaxText) {
        error = "text of variable " + name + " is longer than a memory file can hold";
        return false;
      }
      type = kText;
      // The length counts the closing zero: "abc" gives 4, stored as byte 16 = 4 and byte 17 = 0.
      // The limit of kMaxText keeps the length within the two bytes.
      const std::size_t length = text.size() + 1;
      b16 = length & 0xFF;
      b17 = (length >> 8) & 0xFF;
      body = text;
      body.push_back('\0');
      break;
    }
    case Value::Type::Number: {
      type = kNumber;
      std::tie(b16, b17) = number_layout(value.number());
      put_le(body, std::bit_cast<std::uint64_t>(value.number()), 8);
      break;
    }
    case Value::Type::Date:
      type = kDate;
      put_le(body, std::bit_cast<std::uint64_t>(static_cast<double>(value.date().julian)), 8);
      break;
    case Value::Type::Logical:
      type = kLogical;
      body.push_back(value.logical() ? '\1' : '\0');
      break;
    case Value::Type::Nil:
    case Value::Type::Array:
      error = std::string("variable ") + name + " is " + type_name(value.type()) + " and cannot be kept in a memory file";
      return false;
  }
  // Nothing is appended until every check has passed, so a failing record adds nothing to out.
  // save_records writes nothing when encode fails.
  header[11] = static_cast<char>(type);
  header[16] = static_cast<char>(b16);
  header[17] = static_cast<char>(b17);
  out += header;
  out += body;
  return true;
}

bool encode(const Records& records, std::string& out, std::string& error) {
  for (const auto& [name, value] : records)
    if (!encode_record(name, value, out, error)) return false;
  // Records are written in the map's ascending name order. The end mark follows the last record,
  // and is written even when there are no records.
  out.push_back(kEndMark);
  return true;
}

Records collect(const Variables& vars, std::string_view prefix) {
  Records records;
  // emplace keeps the first value when a name comes twice.
  for (const auto& name : vars.names_with_prefix(prefix)) records.emplace(name, vars.get(name));
  return records;
}

// ---- decoding ----

bool valid_name_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// Reads every record of a file's bytes; on a fault, says what is wrong and where.
bool decode(std::string_view bytes, Records& records, std::string& fault) {
  std::size_t pos = 0;
  for (;;) {
    const std::string at = " at byte " + std::to_string(pos);
    if (pos >= bytes.size()) {
      fault = "the file ends without its end mark 0x1A (truncated)";
      return false;
    }
    // Only the end mark stops the loop, and bytes after it are never read.
    if (bytes[pos] == kEndMark) return true;
    if (bytes.size() - pos < kHeaderSize) {
      fault = "the variable record" + at + " is cut short (truncated)";
      return false;
    }
    const std::string_view header = bytes.substr(pos, kHeaderSize);
    // The name runs to the first zero byte within the 11-byte field. With no zero byte there, it
    // takes all 11 characters and is rejected as longer than 10.
    const std::string_view name = header.substr(0, std::min(header.find('\0'), kNameField));
    if (name.empty() || name.size() > kMaxName ||
        std::find_if_not(name.begin(), name.end(), valid_name_char) != name.end()) {
      fault = "the variable record" + at + " has no valid name";
      return false;
    }
    const std::string what = "variable " + std::string(name) + at;
    const auto type = static_cast<unsigned char>(header[11]);
    std::size_t size = 0;
    switch (type) {
      // Only a text takes its size from bytes 16..17. For a number those bytes hold the width and
      // decimals, which reading ignores.
      case kText: size = get_le(header, 16, 2); break;
      case kNumber:
      case kDate: size = 8; break;
      case kLogical: size = 1; break;
      default: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(type));
        fault = what + " has the unknown type " + hex;
        return false;
      }
    }
    pos += kHeaderSize;
    // The header check keeps pos within bytes, so this difference does not wrap.
    if (bytes.size() - pos < size) {
      fault = "the value of " + what + " is cut short (truncated)";
      return false;
    }
    const std::string_view body = bytes.substr(pos, size);
    Value value;
    switch (type) {
      case kText:
        // The stored length counts the closing zero, so "abc" needs a size of 4 and a last byte of
        // 0. A size of 0 has no byte to check.
        if (size == 0 || body.back() != '\0') {
          fault = "the text of " + what + " does not end with its zero byte";
          return false;
        }
        value = std::string(body.substr(0, size - 1));
        break;
      case kNumber: value = std::bit_cast<double>(get_le(body, 0, 8)); break;
      case kDate: {
        const double julian = std::bit_cast<double>(get_le(body, 0, 8));
        // Accepts only whole day numbers from 0 to 1e8, which fit in int32. The negated test also
        // rejects NaN, since a NaN fails every comparison.
        if (!(julian >= 0 && julian <= 1e8) || julian != std::floor(julian)) {
          fault = "the date of " + what + " is not a day number";
          return false;
        }
        value = Date{static_cast<std::int32_t>(julian)};
        break;
      }
      // Any nonzero byte reads as true.
      default: value = body[0] != '\0'; break;
    }
    // Names are stored upper-cased, so a later record whose name differs only in case replaces the
    // earlier one.
    records.insert_or_assign(upper(name), std::move(value));
    pos += size;
  }
}

bool read_fd(int fd, const std::filesystem::path& file, std::string& bytes, std::string& error) {
  char buf[8192];
  for (off_t offset = 0;;) {
    // pread starts at offset 0 whatever the descriptor's position. An interrupted read is retried,
    // and a read of 0 bytes marks the end of the file.
    const ssize_t n = ::pread(fd, buf, sizeof buf, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = system_error("could not read", file);
      return false;
    }
    if (n == 0) return true;
    bytes.append(buf, static_cast<std::size_t>(n));
    offset += n;
  }
}

bool read_records(int fd, const std::filesystem::path& file, Records& records, std::string& error) {
  std::string bytes;
  if (!read_fd(fd, file, bytes, error)) return false;
  std::string fault;
  // records may hold part of the file when decode fails. Every caller passes a local map and
  // discards it on failure.
  if (decode(bytes, records, fault)) return true;
  error = "memory file " + file.string() + " is damaged: " + fault;
  return false;
}

// ---- writing ----

bool write_all(int fd, std::string_view bytes) {
  // Loops because write may take only part of the bytes. A write of 0 counts as failure, so the
  // loop cannot spin.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A new file in the same folder as file, created exclusively so no other program shares it.
int create_temporary(const std::filesystem::path& file, std::filesystem::path& temp) {
  // The counter lives across calls, so repeated saves in one process try fresh names, and the pid
  // keeps processes apart. Only EEXIST leads to another try, up to 100 names.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = file;
    temp += "." + std::to_string(::getpid()) + "." + std::to_string(++counter) + ".tmp";
    // O_EXCL fails when the name already exists, so the file is always a new one. The mode is
    // reduced by the umask.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Replaces file by bytes: temporary file, flushed to disk, renamed into place. The new file
// keeps the permissions of the one it replaces, so a folder shared by a group stays shared.
bool write_replacing(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  std::filesystem::path temp;
  Fd fd(create_temporary(file, temp));
  if (fd.get() < 0) {
    error = system_error("could not create a temporary file for", file);
    return false;
  }
  struct stat old {};
  // The steps run in order and stop at the first failure. The data is written and synced before
  // the rename, so the target is never replaced by unsynced data. A failed stat means there is no
  // old file, and fchmod is then skipped.
  const bool ok = write_all(fd.get(), bytes) && ::fsync(fd.get()) == 0 &&
                  (::stat(file.c_str(), &old) != 0 || ::fchmod(fd.get(), old.st_mode & 07777) == 0) && fd.close() &&
                  ::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) {
    // errno still holds the failed step's error here, because it is read before unlink runs.
    error = system_error("could not write", file);
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; a folder that cannot be synced does not undo the save.
  const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

bool save_records(const std::filesystem::path& file, const Records& records, std::string& error) {
  std::string bytes;
  std::string fault;
  if (!encode(records, bytes, fault)) {
    error = "could not write " + file.string() + ": " + fault;
    return false;
  }
  return write_replacing(file, bytes, error);
}

bool lock_whole_file(int fd) {
  // A zero start and length lock the whole file however it grows. The lock belongs to this open
  // file description and waits while another program holds it. It is released when the descriptor
  // is closed.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLKW, &lock) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// True when path still names the file open on fd (no other program has replaced it since).
bool still_current(int fd, const std::filesystem::path& file) {
  // The same device and inode mean the path still names the open file.
  struct stat open_file {}, named {};
  return ::fstat(fd, &open_file) == 0 && ::stat(file.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
         open_file.st_ino == named.st_ino;
}

}  // namespace

bool save_memfile(const std::filesystem::path& file, const Variables& vars, std::string_view prefix,
                  std::string& error) {
  return save_records(file, collect(vars, prefix), error);
}

bool restore_memfile(const std::filesystem::path& file, Variables& vars, std::string& error) {
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    error = system_error("could not open memory file", file);
    return false;
  }
  Records records;
  if (!read_records(fd.get(), file, records, error)) return false;
  // Declaring begins only after the whole file has been read and decoded.
  for (auto& [name, value] : records) vars.declare(name, std::move(value));
  return true;
}

bool update_memfile(const std::filesystem::path& file, const Variables& vars, std::string_view prefix,
                    const std::vector<std::string>& changed, std::string& error) {
  const std::string upper_prefix = upper(prefix);
  // Checked before the file is touched. The comparison ignores case, so "lqa" belongs to the
  // prefix "LQ".
  for (const auto& name : changed)
    if (upper(name).compare(0, upper_prefix.size(), upper_prefix) != 0)
      throw std::logic_error("variable " + name + " does not belong to the memory file of " + upper_prefix + "*");
  for (;;) {
    // Opened for writing because a write lock needs a descriptor open for writing.
    Fd fd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) {
      // A missing file is written from vars without taking a lock.
      if (errno == ENOENT) return save_memfile(file, vars, prefix, error);
      error = system_error("could not open memory file", file);
      return false;
    }
    if (!lock_whole_file(fd.get())) {
      error = system_error("could not lock memory file", file);
      return false;
    }
    // Another program may have replaced the file while this one waited for the lock.
    if (!still_current(fd.get(), file)) continue;
    Records records;
    if (!read_records(fd.get(), file, records, error)) return false;
    // Example with prefix "LQ": the file holds LQA=1, LQB=2 and XY=3, vars holds LQA=5 and LQC=7,
    // and changed is {LQA}. XY is dropped, LQB stays 2, LQC is added as 7, and LQA becomes 5 only
    // because it is listed in changed.
    std::erase_if(records, [&](const auto& record) { return !record.first.starts_with(upper_prefix); });
    for (auto& [name, value] : collect(vars, prefix)) records.try_emplace(name, std::move(value));
    for (const auto& name : changed) records.insert_or_assign(upper(alltrim(name)), vars.get(name));
    // The lock stays held through the write and the rename until fd closes on return. A program
    // waiting for the lock then finds the path replaced and tries again.
    return save_records(file, records, error);
  }
}

}  // namespace rt
