/*
 * Rebuilds the model catalogue from the family functions, adding the entries of each family in the
 * listed order.
 */
#include "app/model_families.h"

#include "models/annual/annual.h"
#include "models/informative/informative.h"
#include "models/instalments/instalments.h"
#include "models/vat/vat.h"
#include "models/withholding/withholding.h"
#include "shell/model_catalogue.h"

namespace taxelia {

void register_models() {
  ModelCatalogue& models = catalogue();
  // Clearing first makes a repeated call start afresh instead of adding every family twice.
  models.clear();
  for (const auto family : {withholding_models, annual_models, instalment_models, vat_models, informative_models})
    models.add(family());
}

}  // namespace taxelia
