#pragma once

// Puts the module-wide settings of the old-record reader and of the table
// object to their defaults; runs once, before the application object exists.
void ResetTableModuleSettings();
