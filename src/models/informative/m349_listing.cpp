// The control listing of the intra-community operators: the summary by key with its sheets,
// then every entry on the interior sheets of the paper form, each sheet closed with its sum.
#include "models/informative/m349.h"

namespace taxelia {

void VISUA349() {}

}  // namespace taxelia
