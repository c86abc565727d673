#pragma once
// The printed return: the boxes of a return read from its bridge file laid out as a plain text
// page. CP850 like everything the office prints, lines ended by CR LF, a form feed between
// copies.
#include <cstdint>
#include <string>

#include "paper/bridge_file.h"
#include "paper/paper_models.h"

namespace taxelia {

// One page headed "EJEMPLAR PARA EL DECLARANTE"; with office_copy a second one headed
// "COPIA PARA EL DESPACHO". Each page: that heading, the model's title, model, year and
// period, the declarant's NIF and name, then every box of the model's entry with its label
// and its value (amounts and counts in the Spanish way, 1.234,56).
std::string render_return(const PaperModel& model, const PaperReturn& paper_return, bool office_copy);

// 1.234,56 and -20,00 from cents; 1.234 for a count.
std::string spanish_amount(std::int64_t cents);
std::string spanish_count(std::int64_t number);

}  // namespace taxelia
