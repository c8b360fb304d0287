#include "editor/pair_search.h"
