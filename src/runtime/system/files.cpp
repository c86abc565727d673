#include "runtime/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rt {

bool read_file(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  bool done = fd >= 0 && ::fstat(fd, &info) == 0;
  bytes.clear();
  // One byte more than the file holds, so that the read that finds its end needs no room.
  if (done) bytes.resize(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1);
  std::size_t got = 0;
  while (done) {
    if (got == bytes.size()) bytes.resize(2 * got);  // the file grew since
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    done = n >= 0;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (!done) error = std::strerror(errno);
  if (fd >= 0) ::close(fd);
  bytes.resize(done ? got : 0);
  return done;
}

}  // namespace rt
