/*
 * Declares every office setting under its MMEM name with its first value and saves the set as
 * LIQMEMOR.RES in a folder; the year comes from kEditionYear rather than being written here.
 */
#include "edition/settings_template.h"

#include "runtime/memfile/memfile.h"
#include "runtime/system/paths.h"
#include "runtime/text/strings.h"
#include "edition/edition.h"

namespace taxelia {

rt::Variables settings_template() {
  rt::Variables vars;
  vars.declare("MMEMEJER", kEditionYear);
  vars.declare("MMEMTRIM", "1T");
  vars.declare("MMEMMES", "01");
  vars.declare("MMEMSOCI", "1P");
  vars.declare("MMEMAVISO", "\a");
  vars.declare("MMEMCONFIR", "-");
  vars.declare("MMEMCOLOR", "+");
  vars.declare("MMEMCURSOR", 1);
  vars.declare("MMEMPAGINA", 72);
  vars.declare("MMEMDOS", "+");
  vars.declare("MMEMIMPWIN", "+");
  // The viewer name is padded on the right to 40 characters.
  vars.declare("MMEMDIRWIN", rt::padr("less", 40));
  vars.declare("MMEMDISTRI", "");
  return vars;
}

bool write_settings_template(const std::filesystem::path& folder, std::string& error) {
  return rt::save_memfile(rt::find_in(folder, "LIQMEMOR.RES"), settings_template(), "MMEM", error);
}

}  // namespace taxelia
