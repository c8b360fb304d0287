#include "deck/zip_archive.h"
