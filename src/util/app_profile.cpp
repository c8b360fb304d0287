/*
 * Reads and writes the settings file's one section through ProfileFile, capping text reads at
 * kTextLimit and storing integers as absolute values.
 */
#include "util/app_profile.h"

#include <climits>

std::string AppProfile::readAppSetting(std::string_view key) const {
    return file_.readString(kSection, key, "", kTextLimit);
}

void AppProfile::writeAppSetting(std::string_view key, std::string_view value) {
    file_.writeString(kSection, key, value);
}

int AppProfile::readAppInt(std::string_view key) const {
    return file_.readInt(kSection, key, kMissing);
}

void AppProfile::writeAppInt(std::string_view key, int value, int width) {
    // INT_MIN has no positive counterpart; hold it at INT_MAX.
    const int absolute = value == INT_MIN ? INT_MAX : (value < 0 ? -value : value);
    // The sign is lost here, so writing -5 stores 5.
    file_.writeInt(kSection, key, absolute, width);
}
