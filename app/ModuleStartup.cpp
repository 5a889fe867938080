/*
 * Resets two modules' settings, the record reader's before the table object's.
 */
#include "app/ModuleStartup.h"

#include "dbf/dbTable.h"
#include "legacy/Table.h"

void ResetTableModuleSettings() {
    legacy::ResetTableSettings();
    ResetDbTableSettings();
}
