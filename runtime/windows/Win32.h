// <windows.h> for the Windows runtime's own files. Its macros CreateWindow, GetMessage and
// PostMessage would rename the screen layer's methods of the same names, so they go; the
// code calls the system's ...A functions by their full names instead.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CreateWindow
#undef GetMessage
#undef PostMessage
