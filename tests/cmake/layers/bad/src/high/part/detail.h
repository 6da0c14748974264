#include "high/high.h"
#include "side/side.h"

struct Detail : High, Side {};
