#include "low/low.h"

struct High : Low {};
