#pragma once

inline constexpr const char* kProgramName = "Kardomat";
inline constexpr const char* kProgramVersion = "v9.1";
/// The program title: the main window's caption and the caption of plain messages.
inline constexpr const char* kProgramTitle = "Kardomat v9.1";
