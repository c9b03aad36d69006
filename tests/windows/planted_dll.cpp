// A DLL planted beside the program under a system DLL's name (oleacc.dll):
// it exports nothing, so a program that loads it instead of the system's
// gets none of the functions it looks for.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
