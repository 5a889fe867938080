// The tests, or one of the roles in which the tests start this program again.
#include <gtest/gtest.h>

#include "platform/Console.h"
#include "tests/platform/SecondProcess.h"

int main(int argc, char** argv) {
    const int role = testutil::RunSecondProcessRole(platform::ConsoleArguments(argc, argv));
    if (role >= 0) return role;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
