// The Windows view's tests need the common controls registered, as the program
// registers them at its start.
#include <gtest/gtest.h>

#include "app/win32/WinApi.h"

int main(int argc, char* argv[]) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
