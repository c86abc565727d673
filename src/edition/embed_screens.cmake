# Writes OUTPUT, a C++ source whose function FUNCTION() returns the screen templates of the
# folder SCREENS: every *.txt file, in name order, as its name and its bytes.
#   cmake -DSCREENS=<folder> -DOUTPUT=<file.cpp> -DFUNCTION=<name> -P embed_screens.cmake
file(GLOB names RELATIVE ${SCREENS} ${SCREENS}/*.txt)
list(SORT names)
set(entries "")
foreach(name IN LISTS names)
  file(READ ${SCREENS}/${name} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${hex}")
  string(APPEND entries "      {\"${name}\", std::string_view(\"${bytes}\", ${size})},\n")
endforeach()
file(WRITE ${OUTPUT}.new
"// Made by the build from the screen templates of ${SCREENS}: edit those, not this.
#include \"edition/screen_templates.h\"

namespace taxelia {

const std::vector<ScreenSource>& ${FUNCTION}() {
  static const std::vector<ScreenSource> screens = {
${entries}  };
  return screens;
}

}  // namespace taxelia
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
