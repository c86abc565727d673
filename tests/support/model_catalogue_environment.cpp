// Every test of the application runs with the model catalogue the program registers at start-up.
#include <gtest/gtest.h>

#include "app/model_families.h"

namespace {

class ModelCatalogueEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { taxelia::register_models(); }
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ModelCatalogueEnvironment);

}  // namespace
