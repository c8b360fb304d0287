#include "editor/deck_backups.h"
