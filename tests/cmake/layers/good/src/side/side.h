#include "low/low.h"

struct Side : Low {};
