#pragma once
// The Windows API as this view uses it: without the rarely used parts, without
// the min and max macros, with the common controls.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
