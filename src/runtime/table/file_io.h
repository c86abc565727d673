#pragma once
// A data file seen by the table engine: positioned reads and writes (pread/pwrite, never a
// buffer kept between operations) and open-file-description locks on byte ranges. OFD locks
// belong to this open of the file, not to the process: two opens conflict with each other as
// two workstations do, and the system drops them when the file is closed or the process dies.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

enum class LockKind { Shared, Exclusive };

// Identity of a file on this machine (device and inode), to order locks on several files.
struct FileId {
  std::uint64_t device = 0, inode = 0;
  friend auto operator<=>(const FileId&, const FileId&) = default;
};

class File {
 public:
  // Opens an existing file for reading and writing (read-only when the file or its folder
  // allows no writing). Throws TableError naming the file when it cannot be opened.
  static File open(const std::filesystem::path& path);
  // Creates a new file; an existing file is never overwritten (TableError).
  static File create_new(const std::filesystem::path& path);

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool is_open() const { return fd_ >= 0; }
  bool writable() const { return writable_; }
  const std::string& name() const { return name_; }  // the file name, for messages

  // Reads up to size bytes at offset; fewer only at the end of the file.
  std::size_t read_at(void* data, std::size_t size, std::uint64_t offset) const;
  // Reads exactly size bytes or throws TableError saying the file is shorter than expected.
  void read_exact(void* data, std::size_t size, std::uint64_t offset) const;
  void write_at(const void* data, std::size_t size, std::uint64_t offset);
  void write_at(std::string_view bytes, std::uint64_t offset) { write_at(bytes.data(), bytes.size(), offset); }
  std::uint64_t size() const;
  FileId id() const;
  void truncate(std::uint64_t size);
  void sync();

  // Byte-range locks: try once, wait as long as needed, or release.
  bool try_lock(std::uint64_t start, std::uint64_t length, LockKind kind);
  void wait_lock(std::uint64_t start, std::uint64_t length, LockKind kind);
  void unlock(std::uint64_t start, std::uint64_t length);

  // Throws TableError "NAME: what" followed by the system's reason when errno is set.
  [[noreturn]] void fail(std::string_view what, int error = 0) const;

 private:
  File(int fd, std::string name, bool writable) : fd_(fd), name_(std::move(name)), writable_(writable) {}
  bool set_lock(short type, std::uint64_t start, std::uint64_t length, bool wait);

  int fd_ = -1;
  std::string name_;
  bool writable_ = false;
};

}  // namespace rt
