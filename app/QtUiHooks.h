#pragma once

// Puts Qt behind the platform's user-interface hooks: message, warning and error
// boxes, the stop question (and its closing), the input dialog, the beep and
// processing pending messages. Starting a
// program stays with the platform layer.
void InstallQtUiHooks();
