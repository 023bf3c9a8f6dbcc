#pragma once
// Where the running program lives. Data files (language, colours, pictures,
// sounds, help) and the settings file sit in this folder.
#include <string>

// The folder of the running executable with a trailing "/", or "" when it
// cannot be determined.
std::string ProgramFolder();
// Tests point the program folder elsewhere; "" restores the real one.
void SetProgramFolderOverride(const std::string &folder);
