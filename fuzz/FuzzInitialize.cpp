// libFuzzer's start-up hook, once for every target: the UI hooks are silent, so a
// message box of the table object never waits for anyone.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceUi();
    return 0;
}
