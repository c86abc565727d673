#pragma once
// The plain-paper printing command: papelliq MODEL PERIOD NUMBER S|N, run in the working
// folder for each line of a command file the plain-paper batch leaves, e.g.
//   papelliq 115 221T 005 S
// It reads the bridge file 115221T.005, prints the return through the print command of the
// printer port (TAXELIA_PRINT_COMMAND), with the office's copy as well for "S", and removes an
// error file left by an earlier attempt. When the return cannot be printed it prints nothing
// and leaves the reasons in PDF/115ERROR.005, where the declaration menu shows them.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace taxelia {

inline constexpr int kPaperPrinted = 0;
inline constexpr int kPaperNotPrinted = 1;  // the reasons are in the error file
inline constexpr int kPaperUsage = 64;      // the arguments are not of their form

struct PaperRequest {
  std::string model;   // 3 digits
  std::string period;  // 4 of 0-9, A-Z: year and quarter or month
  std::string number;  // the declarant, 3 digits
  bool office_copy = false;
  std::string bridge_file_name() const;  // model + period + "." + number
};

// The four arguments, each checked strictly against its form; nothing when one is wrong.
std::optional<PaperRequest> parse_paper_request(const std::vector<std::string>& args);

// Prints the return of the request from the working folder; messages (UTF-8) for the person at
// the terminal go to `messages`. One of the codes above.
int print_paper_return(const PaperRequest& request, const std::filesystem::path& working_folder,
                       std::ostream& messages);

// The whole command: the arguments after the command's name; a usage line for wrong ones.
int run_papelliq(const std::vector<std::string>& args, std::ostream& messages);

}  // namespace taxelia
