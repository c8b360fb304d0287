#include "editor/pair_composer.h"
