#include "runtime/printer/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "runtime/system/command.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"

namespace rt {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kFlushAt = 64 * 1024;
constexpr int kTemporaryTries = 100;

std::string system_failure(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// A new file in the temporary folder, open for writing; -1 when it cannot be made.
int make_temporary(const char* stem, fs::path& path) {
  std::error_code ec;
  fs::path folder = fs::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  std::string pattern = (folder / stem).string() + "-XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  path = pattern;
  return fd;
}

// Runs the print command with the spool file as its last argument and waits for it. Its
// standard output (job numbers and such) is dropped so it cannot disturb the screen; its error
// output is kept for the message. Returns what went wrong, or nothing.
std::string hand_to_print_command(const fs::path& spool) {
  const std::string& command = print_command();
  if (split_command(command).empty()) return "the print command is blank";
  const CommandResult result = run_quietly(command, {spool.string()});
  if (result.ok()) return {};
  return "the print command: " + result.error;
}

// A name beside the print file for writing it until it is complete: hidden, and unique to
// this program (its process number, taken once) and this file.
fs::path temporary_beside(const fs::path& file) {
  static unsigned serial = 0;
  static const pid_t program = ::getpid();
  return file.parent_path() /
         ("." + file.filename().string() + "~" + std::to_string(program) + "-" + std::to_string(++serial));
}

// Makes something under a hidden name beside the file with `make` (true when made), passing
// over names a stopped writer left; the name, or empty with errno set.
fs::path made_beside(const fs::path& file, const std::function<bool(const fs::path&)>& make) {
  for (int tries = 0; tries < kTemporaryTries; ++tries) {
    fs::path name = temporary_beside(file);
    if (make(name)) return name;
    if (errno != EEXIST) break;
  }
  return {};
}

// A new file without a name in the print file's folder, where the file system allows and the
// system shows this program's open files (/proc/self/fd), through which it is given its name:
// it takes its name only once complete, and vanishes if the program stops before. Open for
// reading too, for a device found under the name at the end. -1 otherwise.
int make_unnamed(const fs::path& file) {
  static const bool can_link = ::access("/proc/self/fd", X_OK) == 0;
  if (!can_link) return -1;
  const std::string& name = file.native();
  const std::size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  return ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
}

// A file's folder as a path to open: "." for a name without one.
fs::path folder_or_here(const fs::path& folder) { return folder.empty() ? fs::path(".") : folder; }

// Writes out a folder, so that the names given in it survive a power cut.
bool write_out_folder(const fs::path& folder) {
  const int fd = ::open(folder_or_here(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool done = ::fsync(fd) == 0;
  ::close(fd);
  return done;
}

// What stands under the print file's name already: nothing or a file (0), a folder, a device...
mode_t existing_kind(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// Writes the bytes of the complete unnamed file into the device or pipe under the name; what
// went wrong goes into failure.
void write_into_device(int fd, const fs::path& file, std::string& failure) {
  const int device = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (device < 0) {
    failure = system_failure("could not open the print file", file);
    return;
  }
  std::vector<char> block(kFlushAt);
  for (off_t at = 0; failure.empty();) {
    const ssize_t got = ::pread(fd, block.data(), block.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failure = system_failure("could not write", file);
    if (got <= 0) break;
    at += got;
    for (const char* rest = block.data(); failure.empty() && rest < block.data() + got;) {
      const ssize_t put = ::write(device, rest, static_cast<std::size_t>(block.data() + got - rest));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        if (put == 0) errno = EIO;
        failure = system_failure("could not write", file);
      } else {
        rest += put;
      }
    }
  }
  if (::close(device) != 0 && failure.empty()) failure = system_failure("could not write", file);
}

}  // namespace

// Gives the complete unnamed file its place under the print file's name. What the name holds
// is looked at only when it is taken: a file is replaced (the unnamed one goes under a hidden
// name, renamed over it by close_file), a device or pipe is written into, a folder is refused.
// With hidden_only the file goes under a hidden name even when the name is free.
Printer::Placed Printer::place_unnamed(bool hidden_only) {
  const std::string self = "/proc/self/fd/" + std::to_string(file_.fd);
  const auto link_as = [&](const fs::path& name) {
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  };
  if (!hidden_only && link_as(file_path_)) return Placed::Named;
  if (hidden_only || errno == EEXIST) {
    switch (existing_kind(file_path_)) {
      case 0:
      case S_IFREG:
        file_.temporary = made_beside(file_path_, link_as);
        if (!file_.temporary.empty()) return Placed::Hidden;
        break;
      case S_IFDIR:
        errno = EISDIR;
        file_.failure = system_failure("could not create the print file", file_path_);
        return Placed::Nowhere;
      default:
        write_into_device(file_.fd, file_path_, file_.failure);
        return Placed::Device;
    }
  }
  file_.failure = system_failure("could not put in place", file_path_);
  return Placed::Nowhere;
}

namespace {

// The parameter bytes that follow ESC and a command letter of the ESC/P printers.
std::size_t escape_parameters(char command) {
  static constexpr std::string_view kOneParameter = "CW-xlQASktRpUJ!3Nw";
  return kOneParameter.find(command) != std::string_view::npos ? 1 : 0;
}

void check_position(int line, int column) {
  if (line < 0 || column < 0)
    throw std::invalid_argument("printer position " + std::to_string(line) + "," + std::to_string(column));
}

std::string& configured_print_command() {
  static std::string command = "lp";
  return command;
}

}  // namespace

void set_print_command(std::string command) { configured_print_command() = std::move(command); }

const std::string& print_command() { return configured_print_command(); }

std::string print_file_name(std::string_view name) {
  std::string text = alltrim(name);
  const auto start = text.find_last_of("\\/:");
  const std::string_view last = start == std::string::npos ? std::string_view(text) : std::string_view(text).substr(start + 1);
  if (!last.empty() && last.back() == '.') {
    text.pop_back();
  } else if (last.find('.') == std::string_view::npos) {
    text += ".prn";
  }
  return text;
}

std::string print_text(std::string_view cp850) {
  std::string kept;
  for (std::size_t i = 0; i < cp850.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp850[i]);
    if (byte == 0x1B) {
      if (i + 1 < cp850.size()) {
        const char command = cp850[++i];
        i += escape_parameters(command);
        if (command == 'C' && i < cp850.size() && cp850[i] == '\0') ++i;  // ESC C NUL n: length in inches
      }
      continue;
    }
    if ((byte < 0x20 && byte != '\r' && byte != '\n' && byte != '\f' && byte != '\t') || byte == 0x7F) continue;
    kept.push_back(static_cast<char>(byte));
  }
  return to_utf8(kept);
}

// ---- buffered output ----

void Printer::Output::put(std::string_view bytes, const fs::path& path) {
  if (fd < 0 || !failure.empty()) return;
  pending.append(bytes);
  if (pending.size() >= kFlushAt) flush(path);
}

void Printer::Output::flush(const fs::path& path) {
  std::string_view rest = pending;
  while (fd >= 0 && failure.empty() && !rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      failure = system_failure("could not write", path);
    } else {
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  pending.clear();
}

void Printer::Output::write_out(const fs::path& path) {
  flush(path);
  if (fd >= 0 && failure.empty() && ::fdatasync(fd) != 0) failure = system_failure("could not write out", path);
}

bool Printer::Output::finish(const fs::path& path) {
  flush(path);
  if (fd >= 0 && ::close(fd) != 0 && failure.empty()) failure = system_failure("could not write", path);
  fd = -1;
  return failure.empty();
}

// ---- the device ----

Printer::Printer() : resolver_([](std::string_view name) { return fs::path(std::string(name)); }) {}

Printer::~Printer() {
  discard_file();  // a print file still open at the end was never completed
  drop_naming_batch();
  (void)finish_port_job();
}

void Printer::emit(std::string_view bytes) {
  if (bytes.empty()) return;
  if (to_file_) {
    file_.put(bytes, file_path_);
    return;
  }
  if (spool_.fd < 0 && spool_.failure.empty()) {
    spool_.fd = make_temporary("taxelia-LPT1", spool_path_);
    if (spool_.fd < 0) spool_.failure = system_failure("could not create the print spool", spool_path_);
  }
  spool_.put(raw_ ? std::string(bytes) : print_text(bytes), spool_path_);
}

void Printer::write(std::string_view text) {
  emit(text);
  column_ += static_cast<int>(text.size());
}

void Printer::move_to(int line, int column) {
  check_position(line, column);
  std::string& bytes = move_bytes_;
  bytes.clear();
  if (line < line_) {
    bytes = "\f\r";
    line_ = column_ = 0;
  }
  if (line > line_) {
    for (int n = line_; n < line; ++n) bytes += "\r\n";
    column_ = 0;
  } else if (column < column_) {
    bytes += '\r';
    column_ = 0;
  }
  bytes.append(static_cast<std::size_t>(column - column_), ' ');
  emit(bytes);
  line_ = line;
  column_ = column;
}

void Printer::eject() {
  emit("\f\r");
  line_ = column_ = 0;
}

void Printer::set_position(int line, int column) {
  check_position(line, column);
  line_ = line;
  column_ = column;
}

bool Printer::open_file(std::string_view name, Replace replace) {
  if (!finish_port_job()) port_failure_ = error_;
  const bool previous_closed = close_file();
  to_file_ = true;
  file_ = Output{};
  file_path_.clear();
  const auto refuse = [&](std::string why) {
    file_.failure = error_ = std::move(why);
    return false;
  };
  if (!previous_closed) return refuse(error_);
  if (is_blank(name)) return refuse("no print file name was given");
  try {
    file_path_ = resolver_(print_file_name(name));
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
  // Never under its own name before it is complete: without a name where the file system
  // allows, what the name holds looked at only once the file is complete (place_unnamed), not
  // at every file of a batch; otherwise under a hidden name renamed over it at the end. A
  // listing's old file goes first.
  if (replace == Replace::WhenComplete) {
    file_.durable = true;
    file_.fd = make_unnamed(file_path_);
    file_.unnamed = file_.fd >= 0;
    if (file_.unnamed) return true;
  }
  mode_t kind = existing_kind(file_path_);
  if (kind == S_IFREG && replace == Replace::AtOnce && ::unlink(file_path_.c_str()) == 0) kind = 0;
  if (kind == S_IFDIR) {
    errno = EISDIR;
    return refuse(system_failure("could not create the print file", file_path_));
  }
  if (kind != 0 && kind != S_IFREG) {  // a device or a pipe is written as it is
    file_.durable = false;
    file_.fd = ::open(file_path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (file_.fd < 0) return refuse(system_failure("could not open the print file", file_path_));
    return true;
  }
  if (kind == 0 && replace == Replace::AtOnce) file_.fd = make_unnamed(file_path_);
  file_.unnamed = file_.fd >= 0;
  if (!file_.unnamed) {
    file_.temporary = made_beside(file_path_, [&](const fs::path& hidden) {
      file_.fd = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      return file_.fd >= 0;
    });
  }
  if (file_.fd < 0) return refuse(system_failure("could not create the print file", file_path_));
  return true;
}

bool Printer::close_file() {
  if (!to_file_) return true;
  to_file_ = false;
  // A durable file of a naming batch waits under a hidden name for the batch's one flush; any
  // other durable file is written out before it takes its name.
  const bool waits = file_.durable && naming_batch_;
  if (file_.durable && !waits) file_.write_out(file_path_);
  Placed placed = Placed::Nowhere;
  if (file_.unnamed) {
    file_.flush(file_path_);
    if (file_.failure.empty()) placed = place_unnamed(waits);
  }
  bool done = file_.finish(file_path_);
  if (done && !file_.temporary.empty()) {
    if (waits) {
      waiting_.push_back({file_.temporary, file_path_});
      file_ = Output{};
      return true;
    }
    if (::rename(file_.temporary.c_str(), file_path_.c_str()) != 0) {
      file_.failure = system_failure("could not put in place", file_path_);
      done = false;
    }
  }
  if (done && file_.durable && placed != Placed::Device && !write_out_folder(file_path_.parent_path())) {
    // The file is complete under its name, but its name may not survive a power cut.
    error_ = system_failure("could not write out the folder of", file_path_);
    file_ = Output{};
    return false;
  }
  if (!done) {
    error_ = file_.failure;
    const bool nothing_left = placed == Placed::Named      ? ::unlink(file_path_.c_str()) == 0
                              : !file_.temporary.empty()   ? ::unlink(file_.temporary.c_str()) == 0
                                                           : file_.unnamed && placed != Placed::Device;
    if (nothing_left) error_ += " (nothing was left under its name)";
  }
  file_ = Output{};
  return done;
}

void Printer::discard_file() {
  if (!to_file_) return;
  to_file_ = false;
  (void)file_.finish(file_path_);
  if (!file_.temporary.empty()) ::unlink(file_.temporary.c_str());
  file_ = Output{};
}

void Printer::begin_naming_batch() {
  drop_naming_batch();
  naming_batch_ = true;
}

std::vector<Printer::NamingFailure> Printer::end_naming_batch() {
  naming_batch_ = false;
  std::vector<Waiting> waiting = std::move(waiting_);
  waiting_.clear();
  std::vector<NamingFailure> failures;
  // One flush of each file system the files are on, then the names, then each folder once.
  std::vector<fs::path> folders;
  for (const Waiting& w : waiting)
    if (std::find(folders.begin(), folders.end(), w.file.parent_path()) == folders.end())
      folders.push_back(w.file.parent_path());
  std::string unflushed;
  std::vector<dev_t> flushed;
  for (const fs::path& folder : folders) {
    struct stat info {};
    const int fd = ::open(folder_or_here(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool known = fd >= 0 && ::fstat(fd, &info) == 0;
    if (known && std::find(flushed.begin(), flushed.end(), info.st_dev) != flushed.end()) {
      ::close(fd);
      continue;
    }
    if (!known || ::syncfs(fd) != 0) unflushed = system_failure("could not write out", folder);
    flushed.push_back(info.st_dev);
    if (fd >= 0) ::close(fd);
  }
  for (const Waiting& w : waiting) {
    if (!unflushed.empty() || ::rename(w.temporary.c_str(), w.file.c_str()) != 0) {
      failures.push_back({w.file, unflushed.empty() ? system_failure("could not put in place", w.file) : unflushed});
      ::unlink(w.temporary.c_str());
    }
  }
  for (const fs::path& folder : folders) {
    if (!unflushed.empty() || write_out_folder(folder)) continue;
    const std::string reason = system_failure("could not write out the folder", folder);
    for (const Waiting& w : waiting) {
      const bool told = std::any_of(failures.begin(), failures.end(), [&](const NamingFailure& f) { return f.file == w.file; });
      if (w.file.parent_path() == folder && !told) failures.push_back({w.file, reason});
    }
  }
  return failures;
}

void Printer::drop_naming_batch() {
  naming_batch_ = false;
  for (const Waiting& w : waiting_) ::unlink(w.temporary.c_str());
  waiting_.clear();
}

bool Printer::finish_port_job() {
  if (spool_.fd < 0 && spool_.failure.empty()) return true;
  std::string failure = spool_.finish(spool_path_) ? hand_to_print_command(spool_path_) : spool_.failure;
  if (!spool_path_.empty()) ::unlink(spool_path_.c_str());
  spool_ = Output{};
  spool_path_.clear();
  if (failure.empty()) return true;
  error_ = std::move(failure);
  return false;
}

void Printer::abandon() {
  discard_file();
  drop_naming_batch();
  (void)spool_.finish(spool_path_);
  if (!spool_path_.empty()) ::unlink(spool_path_.c_str());
  spool_ = Output{};
  spool_path_.clear();
}

bool Printer::end_port_job() {
  const bool done = finish_port_job();
  if (port_failure_.empty()) return done;
  error_ = done ? port_failure_ : port_failure_ + "; " + error_;
  port_failure_.clear();
  return false;
}

Printer& printer() {
  static Printer device;
  return device;
}

}  // namespace rt
