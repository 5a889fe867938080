/*
 * One settings object, built on first use; resetting assigns in place.
 */
#include "dbf/dbTable.h"

dbTableSettings& DbTableSettings() {
    static dbTableSettings settings;
    return settings;
}

void ResetDbTableSettings() { DbTableSettings() = dbTableSettings{}; }
