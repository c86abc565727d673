#pragma once

namespace taxelia {

// Fills the model catalogue with the entries of every family of models the program has; the
// one place that names the families. Called once before the program (or papelliq) starts;
// calling it again starts the catalogue afresh.
void register_models();

}  // namespace taxelia
