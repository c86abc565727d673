#include "edition/install.h"

#include <system_error>

#include "edition/settings_template.h"

namespace taxelia {

bool install_edition(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder.string() + ": " + ec.message();
    return false;
  }
  return write_settings_template(folder, error);
}

}  // namespace taxelia
