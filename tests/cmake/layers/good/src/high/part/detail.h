#include "high/high.h"
#include "low/low.h"

struct Detail : High, Low {};
