#include "util/process.h"

#include "util/folders.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
