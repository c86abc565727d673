// The catalogue entries of the withholding returns 111, 115 and 123, kept in LIQRETEN (area 3).
#include <array>

#include "models/withholding/withholding.h"
#include "models/withholding/withholding_records.h"

namespace taxelia {
namespace {

// The boxes every printed withholding return shows around its own: the declaration type first,
// the complementary return and the account last.
PaperForm form(std::vector<PaperBox> own) {
  // The type-letter box goes in first and each later insert appends at the end, so the printed
  // order is the type letter, the model's own boxes, then the three closing boxes.
  PaperForm out{{{kBoxTypeLetter, "Tipo de declaración"}}};
  out.boxes.insert(out.boxes.end(), own.begin(), own.end());
  out.boxes.insert(out.boxes.end(), {{kBoxComplementary, "Declaración complementaria"},
                                     {"NUMEROING", "Nº de justificante de la declaración anterior"},
                                     {kBoxAccount, "Domiciliación: cuenta (IBAN)"}});
  return out;
}

const PaperForm* form_115() {
  // The form is built once, on the first call, and the returned pointer stays valid for the rest
  // of the run. The catalogue stores this function, not the pointer.
  static const PaperForm paper = form({{"TRADINSUJ", "[01] Número de perceptores"},
                                       {"TRADINBAS", "[02] Base de las retenciones e ingresos a cuenta"},
                                       {"TRADINRET", "[03] Retenciones e ingresos a cuenta"},
                                       {"INGCOMPLE", "[04] A deducir: ingresado por declaración anterior"},
                                       {kBoxResult, "[05] Resultado a ingresar"}});
  return &paper;
}

const PaperForm* form_123() {
  // Unlike the 115, the 123 has a total box [06] between the regularisation and the earlier
  // payment, so its result [08] comes after both.
  static const PaperForm paper = form({{"TRADINSUJ", "[01] Número de perceptores"},
                                       {"TRADINBAS", "[02] Base de las retenciones e ingresos a cuenta"},
                                       {"TRADINRET", "[03] Retenciones e ingresos a cuenta"},
                                       {"TRAESPBAS", "[04] Ingresos de ejercicios anteriores"},
                                       {"TRAESPRET", "[05] Regularización"},
                                       {kBoxTotal, "[06] Total retenciones e ingresos a cuenta"},
                                       {"INGCOMPLE", "[07] A deducir: ingresado por declaración anterior"},
                                       {kBoxResult, "[08] Resultado a ingresar"}});
  return &paper;
}

// A withholding return of two letters, the quarterly one and the monthly one: filed for the
// quarter, or for the month by the monthly letter; run by choice 3 of the declaration menu once
// for each of the declarant's letters calling for it, which it gets in MMODEL.
ModelEntry withholding(std::string_view code, std::string_view caption, std::string_view title,
                       std::string_view monthly_title, std::string_view letters) {
  // The letters need at least two characters: the first is the quarterly letter and the second the
  // monthly one. For "AB" the MonthlyRule receives "B" and then "A", while the obligation matches
  // each of the two letters.
  return {.code = code,
          .caption = caption,
          .title = title,
          .monthly_title = monthly_title,
          .table = "LIQRETEN",
          .area = 3,
          .period = Period::Quarter,
          .monthly = MonthlyRule{LetterField::Retencion, letters.substr(1, 1), letters.substr(0, 1)},
          .menu_choice = '3',
          .obligation = {LetterField::Retencion, letters, Match::EachLetter},
          .passes_letter = true,
          .outputs = {.internet = true},
          .amounts = {.width = 17}};
}

}  // namespace

std::span<const ModelEntry> withholding_models() {
  // The lambda runs once, on the first call. The returned span points into this static array, so
  // it stays valid after the call returns.
  static const std::array<ModelEntry, 3> entries = [] {
    ModelEntry m111 = withholding("111", "RETENCIONES I.R.P.F. (111: TRABAJO Y ACTIV. ECONOMICAS)",
                                  "RETENCIONES IRPF (111: TRABAJ.,ACT.ECO. TRIMESTRAL)",
                                  "RETENCIONES IRPF (111: TRABAJ.,ACT.ECO.    MENSUAL)", "AB");
    // Only the 111 and the 115 get a panel rule and the prepared flag; the 123 keeps the defaults
    // for both.
    m111.panel = LetterRule{LetterField::Retencion, "AB", Match::EachLetter};
    m111.panel_order = 1;
    m111.prepared = true;
    m111.entry = M111;
    m111.declaration = declaration_111;
    m111.record = record_111;

    ModelEntry m115 = withholding("115", "RETENCIONES I.R.P.F. (115: ARRENDAMIENTOS DE INMUEBLES)",
                                  "RETENCIONES IRPF (115: ARRENDAMIENTOS DE INMUEBLES)",
                                  "RETENCIONES IRPF (115: ARREND.INMUEBLES GRAN EMPRESA)", "CD");
    m115.panel = LetterRule{LetterField::Retencion, "CD", Match::EachLetter};
    m115.panel_order = 2;
    m115.prepared = true;
    // Only the 115 and the 123 set outputs.paper. For a plain-paper batch of any model without it,
    // F_PAPEL throws std::logic_error.
    m115.outputs.paper = true;
    m115.entry = M115;
    m115.declaration = declaration_115;
    m115.record = record_115;
    m115.paper_form = form_115;

    ModelEntry m123 = withholding("123", "RETENCIONES I.R.P.F. (123: CAPITAL MOBILIARIO)",
                                  "RETENCIONES IRPF (123: CAPITAL MOBILIARIO)",
                                  "RETENCIONES IRPF (123: CAPITAL MOBILIARIO GRAN EMPRESA)", "EF");
    m123.panel_order = 3;
    m123.outputs.paper = true;
    // This prefix opens the plain-paper record frame that F_PAPEL builds. The 115 keeps the
    // default prefix.
    m123.outputs.paper_prefix = "12301 ";
    m123.entry = M123;
    m123.declaration = declaration_123;
    m123.record = record_123;
    m123.paper_form = form_123;
    // The array order 111, 115, 123 matches their panel_order values 1 to 3.
    return std::array<ModelEntry, 3>{m111, m115, m123};
  }();
  return entries;
}

}  // namespace taxelia
