#pragma once

// Puts the Windows API behind the platform's user-interface hooks: message,
// warning and error boxes and the stop question (MessageBoxW), the input dialog
// "Vstup dat", the beep and processing pending messages. Starting a program stays
// with the platform layer.
void InstallWinUiHooks();
