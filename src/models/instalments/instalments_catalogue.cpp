// The catalogue entries of the instalment returns: 130 and 131 in LIQFRACC (area 4), 132, and
// 202 in LIQSOCIE (area 6).
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "models/instalments/instalments.h"
#include "models/instalments/instalments_records.h"

namespace taxelia {
namespace {

// The boxes every printed income-tax instalment shows around its own: the declaration type
// first; the complementary return, the result and the account last.
PaperForm form(std::vector<PaperBox> own, std::string_view complement, std::string_view result) {
  // The printed order is fixed: the declaration type first, then the model's own boxes, then the
  // same closing five.
  PaperForm out{{{kBoxTypeLetter, "Tipo de declaración"}}};
  out.boxes.insert(out.boxes.end(), own.begin(), own.end());
  // Only the labels of INGCOMPLE and the result change per model; the complementary flag, the
  // earlier receipt's number and the account are common to both forms.
  out.boxes.insert(out.boxes.end(), {{"INGCOMPLE", complement},
                                     {kBoxResult, result},
                                     {kBoxComplementary, "Declaración complementaria"},
                                     {"NUMEROING", "Nº de justificante de la declaración anterior"},
                                     {kBoxAccount, "Domiciliación: cuenta (IBAN)"}});
  return out;
}

const PaperForm* form_130() {
  // Built once, on the first call, and kept for the program's lifetime, so the returned pointer
  // stays valid. The closing boxes supply [18] and [19].
  static const PaperForm paper = form({{"INGRESOS", "[01] Ingresos computables"},
                                       {"GASTOS", "[02] Gastos fiscalmente deducibles"},
                                       {"RENDIMIENTO", "[03] Rendimiento neto"},
                                       {"COEFICI", "[04] 20 % del rendimiento neto"},
                                       {"PAGOS", "[05] Pagos fraccionados de trimestres anteriores"},
                                       {"RETENCIO", "[06] Retenciones e ingresos a cuenta"},
                                       {"CUOTAEMP", "[07] Pago fraccionado previo"},
                                       {"VENTAS", "[08] Volumen de ingresos agrícolas"},
                                       {"COEFIAGR", "[09] 2 % del volumen de ingresos"},
                                       {"RETENAGR", "[10] Retenciones e ingresos a cuenta"},
                                       {"CUOTAAGR", "[11] Pago fraccionado previo agrícola"},
                                       {"INGRESO", "[12] Suma de pagos fraccionados previos"},
                                       {"DED400", "[13] Minoración"},
                                       {"DIF400", "[14] Diferencia"},
                                       {"DEDANT", "[15] Resultados negativos de trimestres anteriores"},
                                       {"DEDVIV", "[16] Deducción por vivienda habitual"},
                                       {"DIF400ANT", "[17] Total"}},
                                      "[18] A deducir: ingresado por declaración anterior",
                                      "[19] Resultado de la autoliquidación");
  return &paper;
}

const PaperForm* form_131() {
  // The immediately run lambda lets the activity boxes be generated in a loop yet still initialise
  // the static once.
  static const PaperForm paper = [] {
    // The names and labels of the five activities' boxes, which the form's boxes view.
    static std::vector<std::string> texts;
    // 5 activities × 3 boxes × 2 strings = 30. Reserving that many keeps `push_back` from
    // reallocating, which would move the strings already viewed and leave earlier boxes pointing
    // at freed storage.
    texts.reserve(30);
    std::vector<PaperBox> own;
    for (int n = 1; n <= 5; ++n) {
      // Only heading, yield and quota are printed per activity, not the employee count. For n 2
      // the first pair is "EPI2" and "Actividad 2: epígrafe".
      for (const auto& [box, label] : {std::pair{"EPI", "epígrafe"}, {"REN", "rendimiento neto"}, {"CUO", "cuota"}}) {
        texts.push_back(box + std::to_string(n));
        texts.push_back("Actividad " + std::to_string(n) + ": " + label);
        // `texts[size − 2]` is the box name just pushed and `back()` its label.
        own.push_back({texts[texts.size() - 2], texts.back()});
      }
    }
    // SUMREN is printed, though the screen only shows the sum of yields at row 11 without storing
    // it.
    const std::vector<PaperBox> rest = {{"SUMREN", "Suma de rendimientos netos"},
                                        {"CUOTAEMP", "Suma de cuotas de las actividades"},
                                        {"VENTAS", "Volumen de ingresos (1)"},
                                        {"COEFIAGR", "2 % del volumen de ingresos (1)"},
                                        {"RETENAGR", "Volumen de ingresos (2)"},
                                        {"CUOTAAGR", "2 % del volumen de ingresos (2)"},
                                        {"SUMCUOTA", "Suma de cuotas"},
                                        {"RETENCIO", "Retenciones e ingresos a cuenta"},
                                        {"DED400", "Minoración"},
                                        {"PAGOS", "Diferencia"},
                                        {"DEDANT", "Resultados negativos de trimestres anteriores"},
                                        {"DEDVIV", "Deducción por vivienda habitual"},
                                        {"INGRESO", "Total"}};
    own.insert(own.end(), rest.begin(), rest.end());
    return form(std::move(own), "A deducir: ingresado por declaración anterior", "Resultado de la autoliquidación");
  }();
  return &paper;
}

}  // namespace

// The four entries live in a function-local static array, so the span handed out refers to storage
// that outlasts every caller.
std::span<const ModelEntry> instalment_models() {
  // The 130 and 131 share LIQFRACC, area 4 and menu choice '4', and are told apart by letter A or
  // B of the Fracciona field. The 132 carries no entry, record or hooks. The 202 uses the
  // instalment period, matches each letter for its obligation but any letter for its panel, and
  // has no paper output. It alone has a `year_carry` hook.
  static const std::array<ModelEntry, 4> entries{{
      {.code = "130",
       .caption = "PAGO FRACCIONADO (130: EMPRESARIOS/PROFES. ESTIMACION DIRECTA)",
       .title = "PAGO FRACCIONADO IRPF (130: ACTIVIDADES EN ESTIMACION DIRECTA)",
       .table = "LIQFRACC",
       .area = 4,
       .menu_choice = '4',
       .obligation = {LetterField::Fracciona, "A", Match::EachLetter},
       .prepared = true,
       .panel = LetterRule{LetterField::Fracciona, "A", Match::EachLetter},
       .panel_order = 4,
       .outputs = {.internet = true, .paper = true, .paper_prefix = "13001 "},
       .amounts = {.width = 17},
       .entry = M130,
       .record = record_130,
       .paper_form = form_130,
       .hooks = {.carry_over = carry_instalment_130}},
      {.code = "131",
       .caption = "PAGO FRACCIONADO (131: EMPRESARIOS EN E.O. POR MODULOS)",
       .title = "PAGO FRACCIONADO IRPF (131: ACTIVIDADES EN ESTIMACION OBJETIVA)",
       .table = "LIQFRACC",
       .area = 4,
       .menu_choice = '4',
       .obligation = {LetterField::Fracciona, "B", Match::EachLetter},
       .prepared = true,
       .panel = LetterRule{LetterField::Fracciona, "B", Match::EachLetter},
       .panel_order = 5,
       .outputs = {.internet = true, .paper = true, .paper_prefix = "13101 "},
       .amounts = {.width = 17},
       .entry = M131,
       .record = record_131,
       .paper_form = form_131,
       .hooks = {.carry_over = carry_instalment_131}},
      // Taken by the model prompt; no declarant files it through the declaration menu.
      {.code = "132",
       .caption = "PAGO FRACCIONADO (132: INGRESOS INFER. 50% PENULTIMO AÑO)",
       .table = "LIQFRACC",
       .area = 4,
       .panel_order = 6},
      {.code = "202",
       .caption = "SOCIEDADES (202: PAGO A CUENTA)",
       .title = "SOCIEDADES (202: PAGO FRACCIONADO)",
       .table = "LIQSOCIE",
       .area = 6,
       .period = Period::Instalment,
       .menu_choice = '6',
       .obligation = {LetterField::Sociedad, "A", Match::EachLetter},
       .prepared = true,
       .panel = LetterRule{LetterField::Sociedad, "A", Match::AnyLetter},
       .panel_order = 8,
       .outputs = {.internet = true},
       .amounts = {.width = 17},
       .entry = M202,
       .record = record_202,
       .hooks = {.carry_over = carry_instalment_202, .year_carry = carry_instalment_bases}},
  }};
  // The span covers all four entries, the 132 included.
  return entries;
}

}  // namespace taxelia
