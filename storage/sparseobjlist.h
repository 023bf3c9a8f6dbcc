#pragma once
// TsparseObjList (a TSparseList created as owner of its items) lives beside
// its base class; this header is kept so it can be included by its own name.
#include "storage/sparselist.h"
