// Each desktop test makes its own X server and application object (XSession), so the
// program's main only runs the tests.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
