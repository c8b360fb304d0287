#pragma once
// What every media object of the program needs before it is made.
//
// Qt Multimedia picks its backend once, when the program's first media object
// is made, from QT_MEDIA_BACKEND: every class here that makes media objects
// calls chooseMediaBackend() in its constructor, before any media object
// exists, and makes its objects under a VulkanDriversHidden.

#include <QtGlobal>

/// GStreamer, unless the user chose a backend (QT_MEDIA_BACKEND set). The
/// ffmpeg backend crashes on machines without a sound device.
void chooseMediaBackend();

/// Hides the Vulkan drivers from the Vulkan loader while it lives (unless the
/// user chose drivers), and puts the environment back as it was.
///
/// GStreamer's Vulkan plugin brings a device provider, and Qt's GStreamer
/// backend starts a monitor over every device provider when the first media
/// object is made. That loads every Vulkan driver of the machine (without a
/// graphics card a software one that pulls in a 44 MB compiler library),
/// though nothing here draws with Vulkan: sounds draw nothing and videos are
/// drawn through OpenGL. The variable is gone again before anything else (a
/// program a note starts) can inherit it.
class VulkanDriversHidden {
public:
    VulkanDriversHidden();
    ~VulkanDriversHidden();
    VulkanDriversHidden(const VulkanDriversHidden&) = delete;
    VulkanDriversHidden& operator=(const VulkanDriversHidden&) = delete;

private:
    bool hidden_;
};
