// Recordings read from their files: whatever is handed over as one, a folder, a file too large
// or with a line without end, is refused in one short message before it fills the memory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/input_log.hpp"

namespace tb {
namespace {
namespace fs = std::filesystem;

// Gives each test a folder of its own, made in SetUp and removed with its contents in TearDown, so
// no recording is left for the next test.
class InputLogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tb-input-log-XXXXXX").string();
        // mkdtemp overwrites the six X in place, so it needs a writable buffer, and the finished
        // name is read from the same string afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Binary mode keeps "\r\n" as written. The temporary stream closes at the end of its
    // statement, so the file is complete before its path is returned.
    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }

    fs::path folder;
};

TEST_F(InputLogFileTest, ReadsTheSameEventsAsTheText) {
    const std::string text = "# recorded\n1 key down W\r\n\n2 pointer 1 press 3 4\n9 quit";
    const Result<InputLog> fromFile = readInputLogFile(write("run.input", text));
    ASSERT_TRUE(fromFile.ok()) << fromFile.error();
    EXPECT_EQ(fromFile.value(), parseInputLog(text, "run.input").value());
    EXPECT_EQ(fromFile.value().size(), 3u);
}

TEST_F(InputLogFileTest, RefusesWhatIsNoRecordingInOneShortMessage) {
    const std::string longWord(10'000'000, 'x');
    // 13 bytes of event and 5000 spaces: the line limit counts bytes, even where the words alone
    // would parse.
    const std::string longLine = "1 key down W " + std::string(5000, ' ') + "\n";
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"missing", "", "cannot read the input file "},
        {"token", "1 key down W\n2 key down " + longWord + "\n", ":2: the line is longer than"},
        {"long-line", "1 quit\n" + longLine, ":2: the line is longer than 4096 bytes"},
        {"last-frame", "2147483647 quit\n", ""},
        {"endless", "18446744073709551615 quit\n",
         ":1: frame 18446744073709551615 is past the last frame a run can have, 2147483647"},
        {"word", "3 key down " + std::string(100, 'k') + "\n",
         ":1: unknown key '" + std::string(40, 'k') + "...' (100 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file =
            std::string(c.name) == "missing" ? folder / "none.input" : write(c.name, c.text);
        const Result<InputLog> parsed = readInputLogFile(file);
        // An empty message marks the row that must parse: frame 2147483647 is still accepted as
        // the last one.
        if (c.message.empty()) {
            EXPECT_TRUE(parsed.ok()) << parsed.error();
            continue;
        }
        EXPECT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().find(c.message), std::string::npos) << parsed.error();
        EXPECT_NE(parsed.error().find(file.string()), std::string::npos) << parsed.error();
        // The message may add fewer than 120 bytes to the path, so the ten million byte word
        // cannot be echoed back.
        EXPECT_LT(parsed.error().size(), file.string().size() + 120) << parsed.error();
    }
}

TEST_F(InputLogFileTest, RefusesAFolder) {
    const Result<InputLog> parsed = readInputLogFile(folder);
    EXPECT_EQ(parsed.error(), "cannot read the input file " + folder.string() + ": it is a folder");
}

TEST_F(InputLogFileTest, RefusesAFileLargerThanARecordingBeforeReadingIt) {
    // A sparse file: a gigabyte long, nothing on the disk.
    const fs::path huge = write("huge.input", "1 quit\n");
    // 1 GiB is 32 times the limit, though only seven bytes were written.
    fs::resize_file(huge, std::uintmax_t{1} << 30);
    const Result<InputLog> parsed = readInputLogFile(huge);
    EXPECT_EQ(parsed.error(), huge.string() + ": larger than 32 MiB, too large for a recording");
}

TEST_F(InputLogFileTest, CountsTheBytesOfAStreamThatGivesNoSize) {
    // /dev/zero has no size and no line ends: the line limit stops it.
    const Result<InputLog> zeros = readInputLogFile("/dev/zero");
    EXPECT_EQ(zeros.error(), "/dev/zero:1: the line is longer than 4096 bytes");

    // A pipe of short lines is stopped by the size limit.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // With the read end closed here, the parent holds the only readers. Once those are gone,
        // the blocked write fails or SIGPIPE ends the child.
        close(ends[0]);
        // Each byte is an empty line, so the line limit does not trigger; 512 of these 64 KiB
        // blocks make 32 MiB.
        const std::string lines(1 << 16, '\n');
        while (::write(ends[1], lines.data(), lines.size()) > 0) {
        }
        // _exit leaves without running the exit handlers or flushing the buffers copied from the
        // test process.
        _exit(0);
    }
    close(ends[1]);
    const std::string pipePath = "/proc/self/fd/" + std::to_string(ends[0]);
    const Result<InputLog> endless = readInputLogFile(pipePath);
    // This must come before waitpid: with a reader still open, the child would block on a full
    // pipe and the wait would not end.
    close(ends[0]);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(endless.error(), pipePath + ": larger than 32 MiB, too large for a recording");
}

}  // namespace
}  // namespace tb
