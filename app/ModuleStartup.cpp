#include "app/ModuleStartup.h"

void ResetTableModuleSettings() {
    // The legacy Table and dbTable settings are reset here once those modules
    // are linked into the program.
}
