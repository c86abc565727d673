#pragma once
// Test screen templates put into the office's screen texts (LIQTEXTO): each file gives its title,
// the hidden line, then "<tag> fila <row>" for rows 5..21.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "edition/screen_templates.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "shell/locking.h"

namespace taxelia::testing {

inline std::string screen_file(const std::string& title, const std::string& tag) {
  std::string text = title + "\n(oculta)\n";
  for (int row = 5; row <= 21; ++row) text += tag + " fila " + std::to_string(row) + "\n";
  return text;
}

inline void add_screens(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<ScreenSource> sources;
  for (const auto& [name, text] : files) sources.push_back({name, text});
  rt::Table& texts = *areas().find("TEXTO");
  for (const TextRecord& record : compile_screens(sources)) {
    if (rt::is_blank(record.clave)) continue;  // the numbering lock is there already
    ASSERT_TRUE(texts.append_blank());
    texts.put("CLAVE", record.clave);
    texts.put("TEXTO", record.texto);
    texts.unlock();
  }
}

}  // namespace taxelia::testing
