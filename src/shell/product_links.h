#pragma once
// The addresses the Help menu opens: the product's pages and mailboxes.

#include <string>

inline constexpr const char* kHomePage = "https://www.example.com/kardomat/";
inline constexpr const char* kVersionPage = "https://www.example.com/kardomat/news/";
inline constexpr const char* kStudyDecksPage = "https://www.example.com/kardomat/decks/";
inline constexpr const char* kSkinsPage = "https://www.example.com/kardomat/skins/";
inline constexpr const char* kSupportAddress = "support@example.com";
inline constexpr const char* kSalesAddress = "sales@example.com";

/// The message shown when no web browser could be started.
inline std::string webFailure() {
    return std::string("Kardomat Cannot Automatically Access Your Web Browser.  Please Visit Us On The Web At ") +
           kHomePage + ".";
}
