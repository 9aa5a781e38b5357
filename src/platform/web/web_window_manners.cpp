// What a page cannot do with its window: it is never kept above others.
#include "platform/backend.h"

void backendSetKeptOnTop(bool) {}
