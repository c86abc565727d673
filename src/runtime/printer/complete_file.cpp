/*
 * Writes a whole byte string as one file through its own Printer, so the file takes its name only
 * once complete.
 */
#include "runtime/printer/complete_file.h"

#include "runtime/printer/printer.h"

namespace rt {

bool write_complete_file(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  Printer writer;
  // The resolver ignores the name that print_file_name produces, which may have ".prn" added, so
  // the exact path given is used.
  writer.set_resolver([&file](std::string_view) { return file; });
  if (writer.open_file(file.filename().string())) writer.write(bytes);
  if (writer.close_file()) return true;
  error = writer.error();
  return false;
}

}  // namespace rt
