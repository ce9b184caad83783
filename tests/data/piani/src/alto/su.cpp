#include "nuova/x.h"
