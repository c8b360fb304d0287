#include "util/process.h"

#include "util/folders.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>

TEST(RunAndWait, ReturnsTheExitCodeOrMinusOne) {
    EXPECT_EQ(runAndWait({"true"}), 0);
    EXPECT_EQ(runAndWait({"false"}), 1);
    EXPECT_EQ(runAndWait({"/bin/sh", "-c", "exit 7"}), 7);
    EXPECT_EQ(runAndWait({"/bin/sh", "-c", "kill -9 $$"}), 128 + 9);
    EXPECT_EQ(runAndWait({"kardomat-no-such-program"}), -1);
    EXPECT_EQ(runAndWait({}), -1);
}

TEST(RunAndWait, NamesAndArgumentsAreNeverReadByAShell) {
    TempDir dir;
    // A program whose name holds spaces and shell characters; it records its arguments.
    const std::string name = "my editor; touch PWNED $(touch PWNED2) `x`.sh";
    const std::string program = dir.write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);

    const std::string tricky = "deck name; rm -rf / $(touch PWNED3) | cat > PWNED4";
    EXPECT_EQ(runAndWait({program, tricky, "two words"}), 0);
    EXPECT_EQ(dir.read("args.txt"), tricky + "\ntwo words\n");

    // The same name without a folder is looked up on PATH, never run by a shell.
    EXPECT_EQ(runAndWait({"touch PWNED5; true"}), -1);
    for (const char* f : {"PWNED", "PWNED2", "PWNED3", "PWNED4", "PWNED5"}) EXPECT_FALSE(fileExists(dir.file(f))) << f;
    EXPECT_FALSE(fileExists("PWNED5"));
}

TEST(StartDetached, RunsTheProgramWithoutWaitingAndLeavesNoChildBehind) {
    TempDir dir;
    // The program writes its arguments into a FIFO. Opening a FIFO for writing
    // blocks until a reader comes, so the program can only finish after
    // startDetached has returned and the test reads: a starter that waited
    // would never return.
    const std::string fifo = dir.file("arguments");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string program =
        dir.write("char map.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);

    ASSERT_TRUE(startDetached({program, "one; two", "$(three)"}));
    // Nothing of ours is left to reap: the program is not our child.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    std::ifstream in(fifo);
    const std::string received{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(received, "one; two\n$(three)\n");
}

TEST(StartDetached, SaysWhenTheProgramCannotBeStarted) {
    TempDir dir;
    const std::string notExecutable = dir.write("plain.txt", "#!/bin/sh\nexit 0\n");
    const std::string brokenInterpreter = dir.write("broken.sh", "#!/no/such/interpreter\n");
    ASSERT_EQ(::chmod(brokenInterpreter.c_str(), 0755), 0);
    EXPECT_FALSE(startDetached({}));
    EXPECT_FALSE(startDetached({"kardomat-no-such-program"}));
    EXPECT_FALSE(startDetached({notExecutable}));
    EXPECT_FALSE(startDetached({brokenInterpreter}));  // found, but its exec fails
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}
