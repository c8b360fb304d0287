/*
 * Sets defaults for Qt Multimedia's backend and the Vulkan loader's driver list;
 * VulkanDriversHidden keeps its setting only for its own lifetime.
 */
#include "platform/media_backend.h"

#include <QByteArray>

void chooseMediaBackend() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

VulkanDriversHidden::VulkanDriversHidden()
    : hidden_(!qEnvironmentVariableIsSet("VK_DRIVER_FILES") && !qEnvironmentVariableIsSet("VK_ICD_FILENAMES")) {
    if (hidden_) qputenv("VK_DRIVER_FILES", "/dev/null");
}

VulkanDriversHidden::~VulkanDriversHidden() {
    // Only removes what its constructor set.
    if (hidden_) qunsetenv("VK_DRIVER_FILES");
}
