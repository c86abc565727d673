/*
 * Wraps one POSIX file descriptor for the table engine. open and create_new make a File, and the
 * read and write methods loop over pread/pwrite at explicit offsets. All lock calls go through
 * set_lock with open-file-description locks. Every failure becomes a TableError carrying the
 * file's short name: through fail once a File exists, through open_failed before that. A
 * moved-from File holds descriptor -1, so its destructor closes nothing.
 */
#include "runtime/table/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "runtime/table/error.h"

namespace rt {
namespace {

// Messages use the last path component, or the whole path when it has none: "/data/" has an empty
// filename, so the message names "/data/".
std::string file_name(const std::filesystem::path& path) {
  const auto name = path.filename().string();
  return name.empty() ? path.string() : name;
}

[[noreturn]] void open_failed(const std::filesystem::path& path, std::string_view what, int error) {
  throw TableError(file_name(path) + ": " + std::string(what) + " (" + std::strerror(error) + ")");
}

}  // namespace

File File::open(const std::filesystem::path& path) {
  // Read-write is tried first. Only EACCES or EROFS fall back to read-only. Any other error, such
  // as a missing file, is reported below with the errno of the failed open.
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  bool writable = true;
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    writable = false;
  }
  if (fd < 0) open_failed(path, "cannot open", errno);
  struct stat st {};
  // Directories and other non-regular files are refused. The descriptor is closed before throwing
  // so it is not lost. The reason given is always EISDIR, even when fstat itself failed or the
  // file is of another kind.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    open_failed(path, "not a regular file", EISDIR);
  }
  return File(fd, file_name(path), writable);
}

File File::create_new(const std::filesystem::path& path) {
  // With O_EXCL the call fails when the name already exists, so of two processes racing to create
  // the file only one succeeds; the mode is further narrowed by the process umask.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) open_failed(path, "cannot create", errno);
  return File(fd, file_name(path), true);
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)), writable_(other.writable_) {}

// The descriptor this object held is closed before it takes the other's. The self check keeps a
// self-move from closing the descriptor it would keep.
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    writable_ = other.writable_;
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

void File::fail(std::string_view what, int error) const {
  std::string message = name_ + ": " + std::string(what);
  // An error of 0 adds no system reason, as for read_exact's short-file message.
  if (error != 0) message += std::string(" (") + std::strerror(error) + ")";
  throw TableError(message);
}

std::size_t File::read_at(void* data, std::size_t size, std::uint64_t offset) const {
  auto* out = static_cast<char*>(data);
  std::size_t done = 0;
  // pread may return fewer bytes than asked or be interrupted. EINTR is retried, and each call
  // continues after the bytes already read. Only end of file (n == 0) ends the loop early, so a
  // short count always means the file ended.
  while (done < size) {
    const ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("read error", errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void File::read_exact(void* data, std::size_t size, std::uint64_t offset) const {
  if (read_at(data, size, offset) != size) fail("file is shorter than its header says");
}

void File::write_at(const void* data, std::size_t size, std::uint64_t offset) {
  // A read-only File refuses writes before touching the descriptor.
  if (!writable_) fail("read-only file");
  const auto* in = static_cast<const char*>(data);
  std::size_t done = 0;
  // Partial writes continue from where they stopped, and EINTR is retried, as in read_at.
  while (done < size) {
    const ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write error", errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

std::uint64_t File::size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) fail("cannot read the file size", errno);
  return static_cast<std::uint64_t>(st.st_size);
}

FileId File::id() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) fail("cannot read the file's identity", errno);
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void File::truncate(std::uint64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) fail("cannot change the file size", errno);
}

void File::sync() {
  // A File opened read-only has nothing to flush, so sync does nothing for it.
  if (writable_ && ::fsync(fd_) != 0) fail("cannot write to disk", errno);
}

// Locks the range [start, start+length) counted from the file's start. F_OFD_SETLKW blocks until
// granted. F_OFD_SETLK reports a conflicting holder with EAGAIN or EACCES, which becomes false
// only when not waiting. Any other errno throws.
bool File::set_lock(short type, std::uint64_t start, std::uint64_t length, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(start);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required by OFD locks
  for (;;) {
    if (::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EINTR) continue;
    if (!wait && (errno == EAGAIN || errno == EACCES)) return false;
    fail("lock error", errno);
  }
}

bool File::try_lock(std::uint64_t start, std::uint64_t length, LockKind kind) {
  return set_lock(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, start, length, false);
}

void File::wait_lock(std::uint64_t start, std::uint64_t length, LockKind kind) {
  set_lock(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, start, length, true);
}

// Release goes through the same call with F_UNLCK and never waits.
void File::unlock(std::uint64_t start, std::uint64_t length) { set_lock(F_UNLCK, start, length, false); }

}  // namespace rt
