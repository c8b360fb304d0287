#pragma once
// The built-in tips of the "Tip of the Day" dialog and the order they come
// in. The application settings keep the number of the tip shown last
// (LastStartupTip); each showing of the dialog, and each "Next Tip", shows
// the one after it.

#include <string_view>

/// The tips are numbered 1 to kStartupTipCount.
inline constexpr int kStartupTipCount = 18;

/// The tip that follows tip `last` (the one shown last): 1 after the last tip
/// or any larger number, and also after 0 (no tip shown yet) or a negative
/// number (a damaged settings file); otherwise `last` + 1.
int nextStartupTip(int last);

/// The text of tip `number` (1..kStartupTipCount), UTF-8, lines separated by
/// "\n". Empty for a number outside that range.
std::string_view startupTipText(int number);
