#pragma once
// The printer device every listing, certificate and electronic record is written through.
//
// It keeps a current line and column (both from 0) and turns positioning into the bytes a
// line printer understands:
//   write text                     the bytes unchanged; the column advances by their number
//   move, same line, later column  blanks up to the column
//   move, same line, earlier col.  CR, then blanks from column 0
//   move to a later line           CR LF per line advanced, then blanks from column 0
//   move to an earlier line        FF CR, CR LF per line from line 0, then blanks
//   eject page                     FF CR; line and column become 0
//   set position                   nothing; only the counters change
//
// Output goes to a print file while one is open, otherwise to the port "LPT1" (as UTF-8 text
// unless the port is set raw; see set_raw and print_text). On Linux the
// port is a print job: its output is collected in a spool file and handed to the print command
// when the job ends (end_port_job, opening a print file, or the end of the device). The command
// (set_print_command, default "lp") is split on blanks and run without a shell, with the spool
// file's name as its last argument.
//
// A print file is written under a hidden temporary name beside it (".NAME~pid-n") and renamed
// to its name when close_file completes it, so an interrupted program never leaves an empty or
// partial file under the name of a finished one (a device or pipe is written as it is). A file
// that replaces another only when complete (the agency's files) is also written out to disk
// before it takes its name, and its folder after, so that not even a power cut leaves it empty
// under its name; a batch of them can share one flush (FilesNamedTogether).
// Failures are never silent: a print file that could not be written completely is reported
// by close_file (and never appears under its name), and a print job that could not be handed
// over is reported by end_port_job.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The command print jobs are handed to; the program sets it from its configuration at start-up.
void set_print_command(std::string command);
const std::string& print_command();

// The file name a print file gets: blanks around it dropped; ".prn" added when the last part of
// the name has no extension; a final dot ("A:CE2022.") only says "no extension" and is dropped.
std::string print_file_name(std::string_view name);

// What a text printer gets of CP850 line-printer output: UTF-8, with CR, LF, FF and TAB kept
// and the other control codes, ESC/P commands with their parameters included, left out.
std::string print_text(std::string_view cp850);

class Printer;
// The one printer device of the program.
Printer& printer();

class Printer {
 public:
  // Maps a print file name (after print_file_name) onto the file to create; may throw
  // std::exception, reported as a failed open. The default takes the name as a Linux path.
  using Resolver = std::function<std::filesystem::path(std::string_view name)>;

  Printer();
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  int line() const { return line_; }
  int column() const { return column_; }

  void write(std::string_view text);
  void move_to(int line, int column);  // negative positions: std::invalid_argument
  void eject();
  void set_position(int line, int column);  // negative positions: std::invalid_argument

  // How a new print file takes the place of an existing one of its name.
  enum class Replace {
    WhenComplete,  // the old one stays until the new one is complete (the agency's files)
    // The old one goes at once: for a listing the operator only looks at. Taking the name of an
    // existing file makes the file system write the new one out to disk first, which a
    // listing does not need.
    AtOnce,
  };
  // Ends a pending port job, closes a print file still open, then starts the file. On failure
  // (error() says why) the output is discarded until close_file, so nothing meant for the file
  // reaches the port.
  [[nodiscard]] bool open_file(std::string_view name, Replace replace = Replace::WhenComplete);
  // Writes out what is pending and puts the file in place under its name; later output goes to
  // the port. False (with error()) when the file was not completely written or no file could
  // be opened; the file's name then keeps what it held before.
  [[nodiscard]] bool close_file();
  // Drops the print file being written (what it held before stays); later output goes to the
  // port.
  void discard_file();

  // A file of a batch that could not take its name at the end, and why.
  struct NamingFailure {
    std::filesystem::path file;
    std::string reason;
  };
  // From begin_naming_batch on, a complete file that replaces another only when complete is
  // closed under a hidden name beside its own, not yet written out; end_naming_batch then
  // writes the file system out once, gives every such file its name and writes their folders
  // out, and returns the files that could not take their name (nothing is left under their
  // hidden names). drop_naming_batch removes the files not yet named. See FilesNamedTogether.
  void begin_naming_batch();
  [[nodiscard]] std::vector<NamingFailure> end_naming_batch();
  void drop_naming_batch();
  bool printing_to_file() const { return to_file_; }
  const std::filesystem::path& file() const { return file_path_; }

  // Hands the port's output to the print command. True when there was nothing to print or the
  // command took it; false (with error()) when the spool could not be written, the command
  // could not run or ended with a failure, or a job ended earlier without a caller failed.
  [[nodiscard]] bool end_port_job();

  // The program is interrupted: a print file still open is removed (it is incomplete) and a
  // pending port job is dropped without printing.
  void abandon();

  // The port is a raw printer: it gets the CP850 bytes and the printer control codes as the
  // program writes them. Otherwise (the default) the print command gets UTF-8 text, with the
  // control codes left out and the page breaks as form feeds.
  void set_raw(bool raw) { raw_ = raw; }
  bool raw() const { return raw_; }

  const std::string& error() const { return error_; }
  void set_resolver(Resolver resolver) { resolver_ = std::move(resolver); }

 private:
  // Buffered writes to one file; the first failure is kept.
  struct Output {
    int fd = -1;
    std::filesystem::path temporary;  // the name written under until the file is complete
    bool unnamed = false;             // written without a name until complete
    bool durable = false;             // on disk before it takes its name
    std::string pending;
    std::string failure;
    void put(std::string_view bytes, const std::filesystem::path& path);
    void flush(const std::filesystem::path& path);
    bool finish(const std::filesystem::path& path);  // flush and close; false on any failure
    void write_out(const std::filesystem::path& path);  // flush, then to the disk
  };
  // A complete file of a naming batch waiting under its hidden name.
  struct Waiting {
    std::filesystem::path temporary;
    std::filesystem::path file;
  };

  // Where the complete unnamed print file went: under its name, under a hidden name to be
  // renamed over the file that has the name, into the device that has it, or nowhere.
  enum class Placed { Named, Hidden, Device, Nowhere };
  Placed place_unnamed(bool hidden_only);
  void emit(std::string_view bytes);
  bool finish_port_job();

  int line_ = 0;
  int column_ = 0;
  std::string move_bytes_;  // the bytes of the last move, kept so that a move allocates nothing
  bool to_file_ = false;
  std::filesystem::path file_path_;
  Output file_;
  std::filesystem::path spool_path_;
  Output spool_;
  std::string port_failure_;  // of a job that ended without a caller to tell
  std::string error_;
  Resolver resolver_;
  bool raw_ = false;
  bool naming_batch_ = false;
  std::vector<Waiting> waiting_;
};

// The agency's files of one batch named together: the files a batch completes while this lives
// take their names when name() is called, after one flush of the file system for all of them.
// Files left without a name (name() not called) are removed.
class FilesNamedTogether {
 public:
  FilesNamedTogether() { printer().begin_naming_batch(); }
  ~FilesNamedTogether() {
    if (!named_) printer().drop_naming_batch();
  }
  FilesNamedTogether(const FilesNamedTogether&) = delete;
  FilesNamedTogether& operator=(const FilesNamedTogether&) = delete;
  [[nodiscard]] std::vector<Printer::NamingFailure> name() {
    named_ = true;
    return printer().end_naming_batch();
  }

 private:
  bool named_ = false;
};


}  // namespace rt
