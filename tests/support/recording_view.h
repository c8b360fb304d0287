/*
 * Each ShellView override appends one short tag to `events`, followed by the path or title when
 * the call carries one. A test can then compare the whole sequence of requests as one list of
 * strings.
 */
#pragma once
// A ShellView that records what the core asked of the windows, in order.

#include "state/shell_view.h"

#include <string>
#include <vector>

class RecordingView : public ShellView {
public:
    std::vector<std::string> events;

    // A true argument records "busy" and a false one records "idle", so a pair of them brackets
    // the events recorded in between.
    void setBusy(bool busy) override { events.push_back(busy ? "busy" : "idle"); }
    void recentFileOpened(const std::string& path) override { events.push_back("recent " + path); }
    void deckMenusChanged() override { events.push_back("menus"); }
    void setApplicationTitle(const std::string& title) override { events.push_back("title " + title); }
    void showIntroduction(const std::string& path) override { events.push_back("intro " + path); }
    void loadCheersAndJeers() override { events.push_back("cheers"); }
    void showQuestionWindow() override { events.push_back("question"); }
    void closeEditor() override { events.push_back("close editor"); }
    void closeStudyWindows() override { events.push_back("close study windows"); }
};
