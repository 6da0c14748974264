#include "high/high.h"
#include "side/side.h"

struct Top : High, Side {};
