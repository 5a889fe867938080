#pragma once

// Puts the Windows API behind the platform's user-interface hooks: message,
// warning and error boxes, the stop question with its closing and the question
// with three answers (MessageBoxW), the input dialog
// "Vstup dat" and the beep. Starting a program stays with the platform layer.
void InstallWinUiHooks();

// Handles the pending messages of this thread, the main windows' keyboard
// handling included, as the program's message loop does.
void ProcessWindowMessages();
