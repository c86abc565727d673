#include "edition/settings_template.h"

#include "runtime/memfile/memfile.h"
#include "runtime/system/paths.h"
#include "runtime/text/strings.h"
#include "edition/edition.h"

namespace taxelia {

rt::Variables settings_template() {
  rt::Variables vars;
  vars.set("MMEMEJER", kEditionYear);
  vars.set("MMEMTRIM", "1T");
  vars.set("MMEMMES", "01");
  vars.set("MMEMSOCI", "1P");
  vars.set("MMEMAVISO", "\a");
  vars.set("MMEMCONFIR", "-");
  vars.set("MMEMCOLOR", "+");
  vars.set("MMEMCURSOR", 1);
  vars.set("MMEMPAGINA", 72);
  vars.set("MMEMDOS", "+");
  vars.set("MMEMIMPWIN", "+");
  vars.set("MMEMDIRWIN", rt::padr("less", 40));
  vars.set("MMEMDISTRI", "");
  return vars;
}

bool write_settings_template(const std::filesystem::path& folder, std::string& error) {
  return rt::save_memfile(rt::find_in(folder, "LIQMEMOR.RES"), settings_template(), "MMEM", error);
}

}  // namespace taxelia
