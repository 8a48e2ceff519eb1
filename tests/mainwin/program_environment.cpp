// Test programs that run windows of the program set the application up as the program itself
// does (Russian texts, the private fonts, the application's name and clipboard), once, before the
// first test; the rest of the start-up is the common test entry point.
#include <gtest/gtest.h>

#include "Program.h"

namespace {

class ProgramEnvironment : public testing::Environment {
 public:
  void SetUp() override { SetUpApplication(); }
};

[[maybe_unused]] testing::Environment* const kProgram =
    testing::AddGlobalTestEnvironment(new ProgramEnvironment);

}  // namespace
