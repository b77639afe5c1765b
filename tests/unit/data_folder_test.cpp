// Where the game reads its data: the folder "data" beside the executable where it holds any
// of the game's files, else the working directory where that does; neither, and the line
// says both places it looked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "media/data_folder.h"

namespace bw::test::data_folder_test {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each case: "game/brambleward" (the executable, never read) beside
// "game/data", and "work", the working directory; each given a file where the case says.
class DataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("brambleward-data-folder-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "game");
        fs::create_directories(root_ / "work");
        std::ofstream(root_ / "game" / "brambleward") << "";
    }
    void TearDown() override { fs::remove_all(root_); }

    void put(const fs::path& relative) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
    }
    fs::path executable() const { return root_ / "game" / "brambleward"; }
    fs::path beside() const { return root_ / "game" / "data"; }
    fs::path working() const { return root_ / "work"; }

    fs::path root_;
};

TEST_F(DataFolder, TakesTheFirstPlaceThatHoldsAnyOfTheGamesFiles) {
    struct Case {
        const char* name;
        const char* besideFile;  // under game/data, or nullptr
        const char* workingFile; // under work, or nullptr
        bool wantBeside;         // else the working directory
    };
    const Case cases[] = {
        {"both hold data: beside wins", "images/title.png", "images/title.png", true},
        {"only beside", "sound/poppy.wav", nullptr, true},
        {"only the working directory", nullptr, "images/ivette.png", false},
        {"beside holds a stranger's file only", "notes.txt", "sound/dead.wav", false},
        {"a picture's name as a folder is no picture", "images/title.png/", "images/koi.png",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.besideFile) {
            const std::string file = c.besideFile;
            if (file.back() == '/')
                fs::create_directories(beside() / file);
            else
                put(fs::path("game") / "data" / file);
        }
        if (c.workingFile) put(fs::path("work") / c.workingFile);
        std::string looked = "stale";
        const fs::path chosen = chooseDataFolder(executable(), working(), looked);
        EXPECT_EQ(chosen, c.wantBeside ? beside() : working());
        EXPECT_EQ(looked, "");
    }
}

TEST_F(DataFolder, NoDataAnywhereSaysBothPlacesInOneLine) {
    fs::create_directories(beside()); // an empty data folder is no data
    std::string looked;
    EXPECT_EQ(chooseDataFolder(executable(), working(), looked), fs::path());
    EXPECT_NE(looked.find("\"" + beside().string() + "\""), std::string::npos) << looked;
    EXPECT_NE(looked.find("\"" + working().string() + "\""), std::string::npos) << looked;
    EXPECT_EQ(looked.find('\n'), std::string::npos);
}

TEST_F(DataFolder, AnUnknownExecutableLeavesTheWorkingDirectory) {
    put(fs::path("work") / "images" / "title.png");
    std::string looked;
    EXPECT_EQ(chooseDataFolder(fs::path(), working(), looked), working());
    EXPECT_EQ(chooseDataFolder(fs::path(), beside(), looked), fs::path());
    EXPECT_EQ(looked.find("beside"), std::string::npos) << looked;
}

} // namespace
} // namespace bw::test::data_folder_test
