/*
 * Runs one papelliq request: parse_paper_request checks the four arguments, print_paper_return
 * finds the model, reads the bridge file and sends the rendered return to the printer, and
 * run_papelliq ties these to the working folder and the exit code. Each refusal goes through
 * not_printed, which writes the reasons to the return's error file and the terminal and yields
 * kPaperNotPrinted. A stale error file is removed only after a printer job has ended well.
 */
#include "paper/paper_command.h"

#include <algorithm>
#include <ostream>

#include "paper/bridge_file.h"
#include "paper/error_file.h"
#include "paper/paper_models.h"
#include "paper/rendering.h"
#include "runtime/printer/printer.h"
#include "runtime/system/paths.h"
#include "runtime/text/cp850.h"

namespace taxelia {
namespace fs = std::filesystem;
namespace {

constexpr const char* kUsage =
    "usage: papelliq MODEL PERIOD NUMBER S|N   print the return of the bridge file MODELPERIOD.NUMBER\n"
    "       (e.g. papelliq 115 221T 005 S; S also prints the office's copy)\n";

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_period_char(char c) { return is_digit(c) || (c >= 'A' && c <= 'Z'); }

bool of_form(std::string_view text, std::size_t length, bool (*allowed)(char)) {
  return text.size() == length && std::ranges::all_of(text, allowed);
}

// Leaves the reasons in the return's error file and tells the person at the terminal.
int not_printed(const PaperRequest& request, const fs::path& working_folder, const std::vector<std::string>& reasons,
                std::ostream& messages) {
  const fs::path file = error_file_path(working_folder, request.model, request.number);
  // The file opens with a title, the request and a blank line, then the reasons, each one CP850
  // line.
  std::vector<std::string> lines = {
      rt::cp("ERRORES DE IMPRESIÓN EN PAPEL BLANCO"),
      rt::cp("Modelo " + request.model + "  Período " + request.period + "  Declarante " + request.number +
             "  Fichero puente " + request.bridge_file_name()),
      ""};
  lines.insert(lines.end(), reasons.begin(), reasons.end());
  std::string failure;
  messages << "papelliq: " << request.bridge_file_name() << " not printed";
  if (write_error_file(file, lines, failure))
    messages << " (the reasons are in " << file.lexically_relative(working_folder).string() << "):\n";
  else
    messages << "; " << failure << ":\n";
  // The reasons are CP850, so they are converted to UTF-8 for the terminal.
  for (const std::string& reason : reasons) messages << "  " << rt::to_utf8(reason) << "\n";
  return kPaperNotPrinted;
}

}  // namespace

// The request 115 221T 005 gives "115221T.005".
std::string PaperRequest::bridge_file_name() const { return model + period + "." + number; }

std::optional<PaperRequest> parse_paper_request(const std::vector<std::string>& args) {
  // For example "115 221T 005 S": a three-digit model, a four-character period of digits and
  // capital letters, a three-digit number, and S or N; anything else is a usage error.
  if (args.size() != 4 || !of_form(args[0], 3, is_digit) || !of_form(args[1], 4, is_period_char) ||
      !of_form(args[2], 3, is_digit) || (args[3] != "S" && args[3] != "N"))
    return std::nullopt;
  return PaperRequest{args[0], args[1], args[2], args[3] == "S"};
}

int print_paper_return(const PaperRequest& request, const fs::path& working_folder, std::ostream& messages) {
  const PaperModel* model = paper_model(request.model);
  if (model == nullptr)
    return not_printed(request, working_folder,
                       {rt::cp("El modelo " + request.model + " no se imprime en papel blanco.")}, messages);
  const BridgeReading reading = read_bridge_file(rt::find_in(working_folder, request.bridge_file_name()), *model);
  if (!reading.errors.empty()) return not_printed(request, working_folder, reading.errors, messages);

  rt::printer().write(render_return(*model, reading.paper_return, request.office_copy));
  // Printing counts as done only when the port job ends well, not when write returns.
  if (!rt::printer().end_port_job())
    return not_printed(request, working_folder, {rt::cp("No se pudo imprimir: " + rt::printer().error())}, messages);

  std::string failure;
  // A removal failure is only reported; the return was printed, so the result stays kPaperPrinted.
  if (!remove_error_file(error_file_path(working_folder, request.model, request.number), failure))
    messages << "papelliq: " << failure << "\n";
  return kPaperPrinted;
}

int run_papelliq(const std::vector<std::string>& args, std::ostream& messages) {
  const auto request = parse_paper_request(args);
  if (!request) {
    messages << kUsage;
    return kPaperUsage;
  }
  return print_paper_return(*request, rt::working_folder(), messages);
}

}  // namespace taxelia
