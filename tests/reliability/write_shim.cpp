// Defined in the test program, these take the place of the C library's functions for every
// call the program makes; each counts the call and hands it to the library's own function.
#include "reliability/write_shim.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>

namespace testing_support {
namespace {

// Counts the intercepted calls since the last arm; all six wrappers share it, and the
// pre-increment in count_call makes the first call number 1.
std::atomic<std::uint64_t> g_calls{0};
// Call number that triggers the kill; since counting starts at 1, a value of 0 matches no call and
// leaves the shim only counting.
std::atomic<std::uint64_t> g_kill_at{0};

void count_call() {
  const std::uint64_t n = ++g_calls;
  // The kill comes before the wrapper calls the library, so the change that call would have made
  // never happens. With arm_write_shim(3), two calls complete and the process dies at the start of
  // the third.
  if (n == g_kill_at.load()) ::kill(::getpid(), SIGKILL);
}

template <typename F>
F library(const char* name) {
  // RTLD_NEXT skips this program's own definitions and finds the next one in load order, the C
  // library's, so the wrappers do not call themselves.
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// Sets the trigger, then restarts the count, so the next call made is call 1.
void arm_write_shim(std::uint64_t kill_at) {
  g_kill_at = kill_at;
  g_calls = 0;
}

std::uint64_t shim_write_calls() { return g_calls.load(); }

}  // namespace testing_support

using testing_support::count_call;
using testing_support::library;

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
  // The function-local static looks the function up once, on the first call, and reuses it
  // afterwards.
  static const auto real = library<ssize_t (*)(int, const void*, size_t)>("write");
  // Counting comes first, so an armed kill stops the process before the real call is made.
  count_call();
  return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  static const auto real = library<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  count_call();
  return real(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
  static const auto real = library<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  count_call();
  return real(fd, buf, n, at);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  static const auto real = library<ssize_t (*)(int, const struct iovec*, int)>("writev");
  count_call();
  return real(fd, iov, count);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  static const auto real = library<int (*)(int, const char*, int, const char*, int)>("linkat");
  count_call();
  return real(from_dir, from, to_dir, to, flags);
}

int rename(const char* from, const char* to) {
  static const auto real = library<int (*)(const char*, const char*)>("rename");
  count_call();
  return real(from, to);
}

}  // extern "C"
