#pragma once

// Puts the Windows API behind the platform's user-interface hooks: message,
// warning and error boxes and the stop question (MessageBoxW), the input dialog
// "Vstup dat", the beep and processing pending messages. Starting a program stays
// with the platform layer.
void InstallWinUiHooks();

// Handles the pending messages of this thread, the main windows' keyboard
// handling included; what the hooks' "process pending messages" does.
void ProcessWindowMessages();
