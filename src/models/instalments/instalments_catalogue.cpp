#include <array>

#include "models/instalments/instalments.h"

namespace taxelia {

std::span<const ModelEntry> instalment_models() {
  static const std::array<ModelEntry, 4> entries{{
      {.code = "130",
       .caption = "PAGO FRACCIONADO (130: EMPRESARIOS/PROFES. ESTIMACION DIRECTA)",
       .table = "LIQFRACC",
       .area = 4,
       .menu_choice = '4',
       .obligation = {LetterField::Fracciona, "A", Match::EachLetter},
       .panel = LetterRule{LetterField::Fracciona, "A", Match::EachLetter},
       .outputs = {.internet = true, .paper = true},
       .amounts = {.width = 17}},
      {.code = "131",
       .caption = "PAGO FRACCIONADO (131: EMPRESARIOS EN E.O. POR MODULOS)",
       .table = "LIQFRACC",
       .area = 4,
       .menu_choice = '4',
       .obligation = {LetterField::Fracciona, "B", Match::EachLetter},
       .panel = LetterRule{LetterField::Fracciona, "B", Match::EachLetter},
       .outputs = {.internet = true, .paper = true},
       .amounts = {.width = 17}},
      // Taken by the model prompt; no declarant files it through the declaration menu.
      {.code = "132",
       .caption = "PAGO FRACCIONADO (132: INGRESOS INFER. 50% PENULTIMO AÑO)",
       .table = "LIQFRACC",
       .area = 4},
      {.code = "202",
       .caption = "SOCIEDADES (202: PAGO A CUENTA)",
       .table = "LIQSOCIE",
       .area = 6,
       .period = Period::Instalment,
       .menu_choice = '6',
       .obligation = {LetterField::Sociedad, "A", Match::EachLetter},
       .panel = LetterRule{LetterField::Sociedad, "A", Match::AnyLetter},
       .outputs = {.internet = true},
       .amounts = {.width = 17}},
  }};
  return entries;
}

}  // namespace taxelia
