/*
 * Gives the program's name and version text as fixed strings.
 */
#include "app/Pickglob.h"

const char *TPickGlobals::ProductName() { return "Number Lotora"; }
const char *TPickGlobals::Version() { return "Version 2.3.2"; }
