#include "editor/pair_reading.h"
