#include "editor/clipboard_text.h"
