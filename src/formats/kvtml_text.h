#pragma once
// The texts of vocabulary files as XML 1.0 can hold them, shared by the
// reader and the writer so that what is written reads back unchanged.

#include <string>
#include <string_view>

/// `raw` as a card text: "\r\n" and "\r" become "\n", control characters
/// other than tab and line break are dropped, and bytes that are not UTF-8
/// (overlong forms and surrogates included) become U+FFFD. Every other byte is
/// kept as it is.
std::string kvtmlCleanText(std::string_view raw);

/// Appends `text` (cleaned as above) as XML character data: "&", "<" and ">"
/// escaped, everything else as it is.
void appendKvtmlXmlText(std::string& out, std::string_view text);
