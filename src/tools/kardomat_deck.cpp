// kardomat-deck: the deck engine from the command line, for teachers, deck
// authors and scripts. Messages the core shows go to standard error as
// "Caption: text".

#include "util/version.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: kardomat-deck [--help] [--version]\n"
                 "\n"
                 "Works with Kardomat decks (.KDS) without opening a window.\n"
                 "\n"
                 "Options:\n"
                 "  --help      show this help and exit\n"
                 "  --version   show the program's version and exit\n");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(stderr);
        return 2;
    }
    const std::string& command = args.front();
    if (command == "--help" || command == "-h") {
        printUsage(stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("kardomat-deck (%s) %s\n", kProgramName, kProgramVersion);
        return 0;
    }
    std::fprintf(stderr, "kardomat-deck: unknown command '%s'\n", command.c_str());
    printUsage(stderr);
    return 2;
}
