// The data generator: it gives the same bytes every time, makes the pack whole or not at all,
// and names in one line what is wrong with a broken source or icon request.
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>

#include <cstdint>

#include "media/sfml/sfml_versions.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The build sets these three paths. The tests only read from the sources and the built pack:
// anything they damage or add goes into copies inside a Scratch folder, so the pack stays a fixed
// reference to compare against. The generator is run as a separate program and judged by its exit
// status, its two output streams and the files it leaves.
const fs::path kPack = BRAMBLEWARD_PACK_DIR;
const fs::path kSources = BRAMBLEWARD_PACK_SOURCES;
const std::string kGenerator = BRAMBLEWARD_DATAGEN;

// GoogleTest accepts only letters, digits and underscores in a parameterised test's name, so the
// labels in the tables below must be single words and differ within their table.
std::string caseName(const char* name) {
    return name;
}

// --- the generator --------------------------------------------------------------------

struct GeneratorRun {
    // Stays -1 unless the program exits by itself, so a run ended by a signal matches neither a
    // success nor an orderly failure with status 1.
    int status = -1;
    std::string out;
    std::string err;
};

// A temporary folder of one test, removed with everything in it when the object goes out of scope,
// also when an ASSERT leaves the test early.
class Scratch {
  public:
    Scratch() {
        static int serial = 0;
        // The process number keeps apart test programs that run at the same time, and the serial
        // number keeps apart the folders of one process.
        path_ = fs::temp_directory_path() / ("brambleward-datapack-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(serial++));
        // Process numbers come round again, so a folder left by an earlier run that was killed
        // could have this name; its files must not mix with the new ones.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        // The form with an error code does not throw for a file it cannot remove; an exception
        // leaving a destructor would end the whole test program.
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the first owner still
    // works in it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The whole file, read in one go (these checks read whole packs, several times over).
std::string slurp(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, with no error. A comparison with the
    // bytes of a real file then fails, which is how a file absent from the built pack shows up.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// Runs the generator; `more` is added to its command line as written.
GeneratorRun generate(const fs::path& sources, const fs::path& output, const fs::path& logs,
                      const std::string& more = "") {
    const fs::path out = logs / "stdout.txt";
    const fs::path err = logs / "stderr.txt";
    // The command goes through the shell: the quotes let the paths hold spaces, while `more` is
    // left bare so that it can carry several arguments and must quote its own paths. Both streams
    // go to files in `logs`, which has to exist already and is overwritten by a second run there.
    const std::string command = "\"" + kGenerator + "\" \"" + sources.string() + "\" \"" +
                                output.string() + "\" " + more + " >\"" + out.string() + "\" 2>\"" +
                                err.string() + "\"";
    GeneratorRun run;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself, so it has to be unpacked first.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

// Maps each regular file's path, relative to `root`, to its whole content, so that comparing two
// maps finds changed, added and missing files at once. Empty folders do not appear, and a `root`
// that does not exist throws.
std::map<std::string, std::string> packFiles(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = slurp(entry.path());
    return files;
}

// A run here makes the same bytes as the build's run that made the pack from the same sources.
TEST(Generator, GivesTheSameBytesEveryRun) {
    Scratch work;
    const GeneratorRun run = generate(kSources, work.path() / "pack", work.path());
    // ASSERT stops here with the generator's own message; without a pack the checks below would
    // only add noise.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;

    // The loop goes over the files made here, not over the built pack, which also holds the font
    // that the build adds. The count before it catches a file that was not made at all.
    const auto made = packFiles(work.path() / "pack");
    ASSERT_EQ(made.size(), 36u) << "30 pictures and 6 sounds";
    for (const auto& [name, bytes] : made)
        EXPECT_TRUE(bytes == slurp(kPack / name)) << name << " differs from the built pack";
}

// One source file with a fault: `file` is its path below the source folder, `text` its whole
// content, and `where` a piece of the error line, at least the file and line number.
struct BrokenSource {
    const char* label;
    const char* file;
    const char* text;
    const char* where;
};

// GoogleTest finds this by the type's namespace and prints it for a failed case; otherwise it
// would dump the bytes of the struct.
void PrintTo(const BrokenSource& c, std::ostream* os) {
    *os << c.file << ": " << c.label;
}

const BrokenSource kBroken[] = {
    {"RowTooShort", "sprites/bad.sprite", "size 4 2\ncolor a ff0000\ngrid\naaaa\naa\nend\n",
     "sprites/bad.sprite:5"},
    {"UnknownColourKey", "sprites/bad.sprite", "size 2 1\ncolor a ff0000\ngrid\naz\nend\n",
     "sprites/bad.sprite:4"},
    {"GridWithoutEnd", "sprites/bad.sprite", "size 2 1\n\ngrid\n..\n", "sprites/bad.sprite:3"},
    {"BadHexColour", "scenes/bad.scene", "size 8 8\ncolor a 12345\nfill a\n", "scenes/bad.scene:2"},
    {"UnknownCommand", "scenes/bad.scene", "size 8 8\n# a comment\nsplat 1 2\n",
     "scenes/bad.scene:3"},
    {"BrokenWrap", "scenes/bad.scene", "size 8 8 wrap\ncolor a 102030\nridge a 4 2 1.5 0\n",
     "scenes/bad.scene:3"},
    {"NotANote", "tunes/bad.tune", "bpm 120\nvoice v square\npattern p\nv C4 - H4 .\nend\nsong p\n",
     "tunes/bad.tune:4"},
    // A voice out of step with the others: the line that puts it out is named.
    {"UnevenPattern", "tunes/bad.tune",
     "voice a square\nvoice b triangle\npattern p\na C4 D4\nb C3\nend\nsong p\n",
     "tunes/bad.tune:5: in pattern 'p' voice 'b' has 1 steps, the others 2"},
    {"OddVoiceWrittenFirst", "tunes/bad.tune",
     "voice a square\nvoice b square\nvoice c noise\npattern p\na C4 - D4\nb C4 D4\nc k h\nend\n"
     "song p\n",
     "tunes/bad.tune:5: in pattern 'p' voice 'a' has 3 steps, the others 2"},
    {"LongBarAmongLines", "tunes/bad.tune",
     "voice a square\nvoice b square\npattern p\na C4 D4\nb C4 D4 E4\na E4 F4\nb C4 D4\nend\n"
     "song p\n",
     "tunes/bad.tune:5: in pattern 'p' voice 'b' has 5 steps, the others 4"},
    {"VoiceStopsShort", "tunes/bad.tune",
     "voice a square\nvoice b square\nvoice c square\npattern p\na C4 D4\nb C4 D4\nc C4 "
     "D4\na C4 D4\nc C4 D4\nend\nsong p\n",
     "tunes/bad.tune:6: in pattern 'p' voice 'b' has 2 steps, the others 4"},
    {"MissingPattern", "tunes/bad.tune", "voice a square\npattern p\na C4\nend\nsong p q\n",
     "tunes/bad.tune:5"},
};

class MalformedSource : public ::testing::TestWithParam<BrokenSource> {};

// The source folder holds nothing but the broken file, so nearly everything the game reads is
// missing as well. The single error line must still be about the fault in the file, which means
// that it is reported ahead of the missing sources.
TEST_P(MalformedSource, FailsNamingTheFileAndLine) {
    Scratch work;
    const fs::path file = work.path() / "src" / GetParam().file;
    fs::create_directories(file.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // generator finds the complete file.
    std::ofstream(file) << GetParam().text;
    const GeneratorRun run = generate(work.path() / "src", work.path() / "out", work.path());
    EXPECT_NE(run.status, 0);
    // Counting line ends makes sure that one fault gives one message, with no errors that follow
    // from it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().where), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(DataPack, MalformedSource, ::testing::ValuesIn(kBroken),
                         [](const auto& tc) { return caseName(tc.param.label); });

// --- a pack made whole or not at all ----------------------------------------------------

// Rewrites one source file of a copy of the data sources: `edit` gets its text and returns
// the new text.
void rewrite(const fs::path& file, const std::function<std::string(std::string)>& edit) {
    // The file is read to its end before the next statement truncates it. Binary mode keeps every
    // byte that `edit` did not touch.
    const std::string text = edit(slurp(file));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the whole of the first line that begins with `start`, not just the matched part: with
// "bpm" and "bpm fast" the old number goes too. The search includes the line end before it, so the
// file's first line is never matched. `by` may hold a line end, which adds a line and shifts the
// numbers of those after it.
std::string replaceLine(std::string text, const std::string& start, const std::string& by) {
    const std::size_t at = text.find("\n" + start);
    // A source that no longer has the line fails the test here by name, instead of leaving an
    // undamaged source whose successful run would be puzzling.
    EXPECT_NE(at, std::string::npos) << start;
    if (at == std::string::npos) return text;
    const std::size_t end = text.find('\n', at + 1);
    return text.replace(at + 1, end - at - 1, by);
}

// A copy of the sources and, beside it, the pack the build made from them.
class PackCopy {
  public:
    // Both folders lie inside the Scratch folder and go with it. Since the output folder is
    // already filled, generate() tests the replacement of an existing pack, not the making of a
    // first one.
    PackCopy() {
        fs::copy(kSources, sources(), fs::copy_options::recursive);
        fs::copy(kPack, pack(), fs::copy_options::recursive);
    }
    fs::path sources() const { return work_.path() / "src"; }
    fs::path pack() const { return work_.path() / "data"; }
    // The leading :: is needed: inside the class the plain name means this member, which takes no
    // arguments.
    GeneratorRun generate() const { return ::generate(sources(), pack(), work_.path()); }

  private:
    Scratch work_;
};

// A fault made by changing a copy of the real sources, for faults that need a complete set around
// them. `damage` gets the root of that copy.
struct BrokenEdit {
    const char* label;
    std::function<void(const fs::path& sources)> damage;
    const char* says; // the one line names the file and line and says this
};

void PrintTo(const BrokenEdit& c, std::ostream* os) {
    *os << c.label;
}

const BrokenEdit kBrokenEdits[] = {
    {"DeletedSprite", [](const fs::path& src) { fs::remove(src / "sprites/powerup.sprite"); },
     "the game reads files that no source makes: images/powerup.png (sprites/powerup.sprite or "
     "scenes/powerup.scene)"},
    {"DeletedTune", [](const fs::path& src) { fs::remove(src / "tunes/boss.tune"); },
     "the game reads files that no source makes: sound/boss.wav (tunes/boss.tune)"},
    // One good edit (a new colour for Ivette's hood) and one bad one further on: neither
    // reaches the pack.
    {"HalfGoodEdit",
     [](const fs::path& src) {
         // The good half: the new line is valid and would change the sprite's picture, so a
         // generator that wrote each file as it went would leave a changed picture in the pack.
         rewrite(src / "sprites/ivette.sprite", [](std::string t) {
             return replaceLine(t, "palette heroes", "palette heroes\ncolor r 30c050");
         });
         rewrite(src / "tunes/poppy.tune",
                 [](std::string t) { return replaceLine(t, "bpm", "bpm fast"); });
     },
     "tunes/poppy.tune:3: 'fast' is not a number"},
    {"HugeRectangle",
     [](const fs::path& src) {
         // 64000 x 48000 is 3,072,000,000 pixels, 20,000 times the picture's 153,600 and far over
         // the limit of 64 times. The numbers themselves are accepted; it is the area that is
         // refused.
         rewrite(src / "scenes/back01.scene",
                 [](std::string t) { return t + "rect x 0 0 64000 48000\n"; });
     },
     "scenes/back01.scene:51: 'rect' paints more than 64 times the whole 640 x 240 picture"},
    {"FarOutRectangle",
     [](const fs::path& src) {
         // Ten times larger each way, the first number is already refused for its own size, so the
         // message is about the number and not about the area.
         rewrite(src / "scenes/back01.scene",
                 [](std::string t) { return t + "rect x 0 0 640000 480000\n"; });
     },
     "scenes/back01.scene:51: '640000' is out of range"},
    {"ColourWithHash",
     [](const fs::path& src) {
         // What follows '#' is a comment, so the generator is left with the key alone; the message
         // has to explain that, as the colour is plainly there to the eye.
         rewrite(src / "palettes/heroes.pal",
                 [](std::string t) { return replaceLine(t, "r e8283c", "r #e8283c"); });
     },
     "palettes/heroes.pal:10: key 'r' has no colour: write KEY RRGGBB (write colours without "
     "'#': '#' starts a comment)"},
    // One hold dropped from the last bar of the lead in pattern A.
    {"StepDroppedFromABar",
     [](const fs::path& src) {
         rewrite(src / "tunes/poppy.tune", [](std::string t) {
             std::size_t at = 0;
             for (int line = 1; line < 17; ++line)
                 at = t.find('\n', at) + 1;
             return t.erase(t.find(" -", at), 2);
         });
     },
     "tunes/poppy.tune:17: in pattern 'A' voice 'lead' has 63 steps, the others 64"},
    {"PatternWithoutEnd",
     [](const fs::path& src) {
         rewrite(src / "tunes/boss.tune",
                 [](std::string t) { return t.erase(t.find("\nend\n"), 4); });
     },
     "tunes/boss.tune:31: 'pattern' inside pattern 'A' (line 13): close the pattern with 'end' "
     "first"},
    {"NonAsciiInGrid",
     [](const fs::path& src) {
         rewrite(src / "sprites/ivette.sprite", [](std::string t) {
             // Fourteen dots put the replaced 'k' in column 15. The letter put there takes two
             // bytes in UTF-8, and the message must show it whole, not its first byte alone.
             return replaceLine(t, "..............k........k........",
                                "..............\xC3\xA9........k........");
         });
     },
     "sprites/ivette.sprite:7: '\xC3\xA9' in column 15: colour keys are single ASCII characters"},
    {"NotANumberTempo",
     [](const fs::path& src) {
         rewrite(src / "tunes/boss.tune",
                 [](std::string t) { return replaceLine(t, "bpm", "bpm nan"); });
     },
     "tunes/boss.tune:3: 'nan' is not a number"},
    {"InfiniteGain",
     [](const fs::path& src) {
         rewrite(src / "tunes/dead.tune",
                 [](std::string t) { return replaceLine(t, "gain", "gain inf"); });
     },
     "tunes/dead.tune:5: 'inf' is not a number"},
    {"AbsurdSweep",
     [](const fs::path& src) {
         rewrite(src / "tunes/pluck1.tune", [](std::string t) {
             const std::size_t at = t.find("sweep -5");
             // If the text is not found the source stays as it was, the generator succeeds, and
             // the test fails on the exit status.
             return at == std::string::npos ? t : t.replace(at, 8, "sweep -5e9");
         });
     },
     "tunes/pluck1.tune:8: sweep must be between -96 and 96 semitones"},
};

class BrokenEdits : public ::testing::TestWithParam<BrokenEdit> {};

// The pack is recorded before the damage and compared whole afterwards, so that neither a partial
// update nor a lost file passes, whichever source was at fault.
TEST_P(BrokenEdits, FailInOneLineAndLeaveThePackAsItWas) {
    PackCopy copy;
    const auto before = packFiles(copy.pack());
    GetParam().damage(copy.sources());
    const GeneratorRun run = copy.generate();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(std::string("brambleward-datagen: error: ") + GetParam().says),
              std::string::npos)
        << run.err;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the contents of both packs,
    // pictures and sounds included, on a failure.
    EXPECT_TRUE(packFiles(copy.pack()) == before) << "the pack changed";
    // The name with ".new" is that of a folder beside the pack; after a failed run it must be gone
    // too.
    EXPECT_FALSE(fs::exists(copy.pack().string() + ".new")) << "the unfinished pack stays";
}

INSTANTIATE_TEST_SUITE_P(DataPack, BrokenEdits, ::testing::ValuesIn(kBrokenEdits),
                         [](const auto& tc) { return caseName(tc.param.label); });

// The counterpart of the broken edits, with no pack there beforehand: the failed run must not
// leave even an empty output folder, which could pass for a pack.
TEST(Generator, AMissingSourceFromTheStartMakesNoPack) {
    Scratch work;
    fs::copy(kSources, work.path() / "src", fs::copy_options::recursive);
    fs::remove(work.path() / "src/scenes/title.scene");
    const GeneratorRun run = generate(work.path() / "src", work.path() / "data", work.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("images/title.png (sprites/title.sprite or scenes/title.scene)"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(work.path() / "data"));
}

// A picture whose source is gone leaves the pack, and a file put into the pack by hand does
// not survive the next run: the pack holds what the sources make (the build adds the font).
TEST(Generator, ThePackHoldsOnlyWhatTheSourcesMake) {
    PackCopy copy;
    // What an earlier run made from a sprite that has gone since: a copy of the bolt's.
    fs::copy_file(copy.pack() / "images/bolt.png", copy.pack() / "images/spare.png");
    // Two kinds of leftover: the copy above is a real picture under a name without a source, this
    // one is not a picture at all. Both must go, so neither a valid format nor the file's ending
    // may save a file.
    std::ofstream(copy.pack() / "images/stray.png") << "not made by any source";
    const GeneratorRun run = copy.generate();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(copy.pack() / "images/spare.png"));
    EXPECT_FALSE(fs::exists(copy.pack() / "images/stray.png"));
    auto files = packFiles(copy.pack());
    // The copied pack came with the font the build had added; the count of 36 shows that the run
    // does not carry it over.
    EXPECT_EQ(files.size(), 36u) << "30 pictures and 6 sounds";
}

// Editors that begin a file with a UTF-8 byte-order mark: the mark is not part of the text.
// Voices that would click if nothing stopped them: no attack or release, pulses far from
// even, sweeps and vibrato, and the drums. Each plays in a pattern of its own, so that
// every note can be found in the sound by its steps.
struct SharpVoice {
    // The name serves as the voice's and also as the name of the pattern in which it plays alone.
    const char* name;
    const char* settings;
    // One word a step: '-' holds the note before it, '.' is silence, and anything else starts a
    // note.
    const char* steps;
};

const SharpVoice kSharpVoices[] = {
    {"thin", "square duty 0.1 vol 0.5 attack 0 decay 0 sustain 1 release 0 sweep 12",
     "C3 - - E4 G2 . C5 - - - - - - - . ."},
    {"wide", "square duty 0.8 vol 0.5 attack 0 release 0 vibrato 9 2",
     "A4 - - - - - - - B3 C4 . D6 - - - ."},
    {"tri", "triangle vol 0.5 attack 0 release 0 sweep -7", "C2 - - - G3 A3 . E5 - - - - - - ."},
    {"drums", "noise vol 0.5", "k - - - s - - - h . o - - - k ."},
};

// Writes a tune, lets the generator turn it into a sound, and then finds each note again from its
// step numbers alone. The arithmetic counts one sample for each moment, so it relies on a sound
// with one channel and on the rate set in the first line.
TEST(Generator, EveryNoteStartsAndStopsAtSilenceAndSwingsAboutIt) {
    // 150 beats a minute are 2.5 a second, and with 4 steps each that gives 10 steps a second, or
    // 22050 / 10 = 2205 samples a step, the value of kStep below. Change any of the three numbers
    // and kStep must follow.
    std::string tune = "rate 22050\nbpm 150\nsteps 4\n"; // 10 steps a second
    std::string song = "song";
    for (const SharpVoice& v : kSharpVoices) {
        tune += std::string("voice ") + v.name + " " + v.settings + "\n";
        song += std::string(" ") + v.name;
    }
    // A second pass, since the voices are all declared ahead of the first pattern. The song line,
    // gathered in the first pass, is written last and plays the patterns in table order.
    for (const SharpVoice& v : kSharpVoices)
        tune += std::string("pattern ") + v.name + "\n" + v.name + " " + v.steps + "\nend\n";
    PackCopy copy;
    std::ofstream(copy.sources() / "tunes/sharp.tune") << tune << song << "\n";
    const GeneratorRun run = copy.generate();
    ASSERT_EQ(run.status, 0) << run.err;
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile((copy.pack() / "sound/sharp.wav").string()));
    const std::int16_t* s = buffer.getSamples();
    const std::size_t total = static_cast<std::size_t>(buffer.getSampleCount());

    constexpr std::size_t kStep = 2205; // samples
    constexpr std::size_t kRise = 11;   // half a millisecond
    // Each of the four patterns has 16 steps, so they begin at steps 0, 16, 32 and 48; the second
    // one starts at sample 16 x 2205 = 35280.
    std::size_t first = 0;              // the pattern's first step in the song
    for (const SharpVoice& v : kSharpVoices) {
        std::istringstream words(v.steps);
        const std::vector<std::string> steps{std::istream_iterator<std::string>(words), {}};
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Rests have nothing to measure, and holds belong to the note that began before them.
            if (steps[i] == "." || steps[i] == "-") continue;
            // `j` ends on the first step that is not a hold. For "C3 - - E4" the first note has i
            // = 0 and j = 3, samples 0 up to 6615, and E4 starts exactly there, so the end of one
            // note and the start of the next are both tested without a rest between them.
            std::size_t j = i + 1;
            while (j < steps.size() && steps[j] == "-")
                ++j;
            const std::size_t start = (first + i) * kStep;
            const std::size_t end = (first + j) * kStep;
            // Stops before the loops below could read past the end of a sound that came out too
            // short.
            ASSERT_LE(end, total);
            SCOPED_TRACE(std::string(v.name) + " " + steps[i] + " at step " + std::to_string(i));
            double sum = 0.0;
            int peak = 0;
            for (std::size_t k = start; k < end; ++k) {
                sum += s[k];
                peak = std::max(peak, std::abs(static_cast<int>(s[k])));
            }
            EXPECT_GT(peak, 3000) << "the note is missing";
            // The mean of the samples may be at most 0.005 of full scale, about 164 of 32768. A
            // pulse that is high for a tenth of its period would fail this unless its levels were
            // shifted to balance about zero.
            EXPECT_LE(std::abs(sum / static_cast<double>(end - start)) / 32768.0, 0.005)
                << "the note leans to one side of silence";
            // Within half a millisecond of either end the note stays under the straight line
            // from silence to its peak: it fades, it does not jump.
            double steepStart = 0.0;
            double steepEnd = 0.0;
            for (std::size_t k = 0; k < kRise; ++k) {
                // Scales sample k up to what it would be at the end of the rise, so that one
                // comparison with the peak tests the whole line. With a peak of 11000 the first
                // sample (factor 11) may be at most 1000, the second (factor 5.5) at most 2000,
                // and the last (factor 1) the peak itself. The end is tested the same way,
                // backwards from its last sample.
                const double toPeak = static_cast<double>(kRise) / static_cast<double>(k + 1);
                steepStart = std::max(steepStart, std::abs(s[start + k]) * toPeak);
                steepEnd = std::max(steepEnd, std::abs(s[end - 1 - k]) * toPeak);
            }
            EXPECT_LE(steepStart, peak) << "a click where the note starts";
            EXPECT_LE(steepEnd, peak) << "a click where the note stops";
        }
        first += steps.size();
    }
}

TEST(Generator, AByteOrderMarkChangesNothing) {
    PackCopy copy;
    // One file of each of four kinds, a tune, a palette, a sprite and a scene, so that each kind's
    // reading is tried with a mark in front of its first line.
    for (const char* file :
         {"tunes/dead.tune", "palettes/heroes.pal", "sprites/ivette.sprite", "scenes/title.scene"})
        rewrite(copy.sources() / file, [](std::string t) { return "\xEF\xBB\xBF" + t; });
    // Without this, files from the copied pack could stand in for ones the run did not make, and
    // the comparison would prove nothing.
    fs::remove_all(copy.pack());
    const GeneratorRun run = copy.generate();
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& [name, bytes] : packFiles(copy.pack()))
        EXPECT_TRUE(bytes == slurp(kPack / name)) << name << " differs from the built pack";
}

// --- the examples of data/README.md -------------------------------------------------------

// Each "## FOLDER/NAME.EXT" section of the README shows one whole file as an indented block.
struct ReadmeExample {
    // The folder and the extension come from the section's heading; the text is the block with its
    // four spaces of indent taken off.
    std::string folder;
    std::string extension;
    std::string text;
};

// Walks the README line by line. `section` is set while a heading of the right form still waits
// for its block, and `inBlock` while the block's lines are being gathered. Only the first indented
// block of a section is taken; a section without one gives nothing.
std::vector<ReadmeExample> readmeExamples() {
    std::vector<ReadmeExample> found;
    std::istringstream readme(slurp(kSources / "README.md"));
    std::optional<ReadmeExample> section;
    bool inBlock = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("## ", 0) == 0) {
            // A block that runs right up to the next heading has not been stored yet, so it is
            // stored before the section is given up.
            if (section && !section->text.empty()) found.push_back(*section);
            section.reset();
            inBlock = false;
            const std::size_t slash = line.find("/NAME.");
            if (slash != std::string::npos) {
                const std::size_t end = line.find_first_of(" \t", slash);
                // For "## tunes/NAME.tune" the slash is at 8: the folder is the 5 characters from
                // 3, and the extension starts at 8 + 6 = 14, past "/NAME.". With nothing after the
                // extension `end` is npos, and substr stops at the end of the line.
                section = ReadmeExample{line.substr(3, slash - 3),
                                        line.substr(slash + 6, end - slash - 6), ""};
            }
        } else if (section && line.rfind("    ", 0) == 0 && (inBlock || section->text.empty())) {
            inBlock = true;
            section->text += line.substr(4) + "\n";
        } else if (inBlock) {
            // The first line without the indent ends the example, and a fully empty line counts as
            // such. An example in the README must therefore have no bare empty line in it, or it
            // is cut off there.
            inBlock = false;
            if (section) found.push_back(*section);
            section.reset();
        }
    }
    // The README may end inside a block, with no later line to close it.
    if (section && !section->text.empty()) found.push_back(*section);
    return found;
}

TEST(Readme, EveryExampleBuildsIntoThePack) {
    const std::vector<ReadmeExample> examples = readmeExamples();
    std::set<std::string> kinds;
    for (const ReadmeExample& e : examples)
        kinds.insert(e.folder + "/" + e.extension);
    // Guards the rest of the test: if a heading changed its form the parser would skip it without
    // a word, and an example would go untested.
    EXPECT_EQ(kinds, (std::set<std::string>{"palettes/pal", "sprites/sprite", "motifs/motif",
                                            "font/font", "scenes/scene", "tunes/tune"}));
    PackCopy copy;
    for (const ReadmeExample& e : examples) {
        // A scene may not share its name with a sprite: both would be images/NAME.png.
        const std::string name = e.folder == "scenes" ? "readme-scene" : "readme";
        std::ofstream(copy.sources() / e.folder / (name + "." + e.extension)) << e.text;
    }
    const GeneratorRun run = copy.generate();
    ASSERT_EQ(run.status, 0) << run.err;
    sf::Image sprite, scene;
    ASSERT_TRUE(sprite.loadFromFile((copy.pack() / "images/readme.png").string()));
    // The sizes here and below are those the README's examples ask for, so they change together
    // with its text.
    EXPECT_EQ(sprite.getSize(), sf::Vector2u(8, 8));
    ASSERT_TRUE(scene.loadFromFile((copy.pack() / "images/readme-scene.png").string()));
    EXPECT_EQ(scene.getSize(), sf::Vector2u(64, 32));
    sf::SoundBuffer tune;
    ASSERT_TRUE(tune.loadFromFile((copy.pack() / "sound/readme.wav").string()));
    EXPECT_GT(tune.getDuration().asSeconds(), 1.0f);
}

struct BadIcon {
    const char* label;
    const char* picture;
    // Goes into the command line without quotes, so it must stay one word for the shell; "16,,32"
    // reaches the generator as it is, with the empty size in the middle.
    const char* sizes;
    const char* says;
};

void PrintTo(const BadIcon& c, std::ostream* os) {
    *os << c.label;
}

// `says` need only be part of the error line, so some cases stop before the allowed range and
// SizeZero checks it in full, from 1 to 1024.
const BadIcon kBadIcons[] = {
    {"SizeNotANumber", "ivette", "16,big", "icon size 'big' is not a whole number"},
    {"SizeZero", "ivette", "0", "icon size '0' is not a whole number from 1 to 1024"},
    {"SizeTooLarge", "ivette", "16,4096", "icon size '4096' is not a whole number"},
    {"EmptySize", "ivette", "16,,32", "icon size '' is not a whole number"},
    {"SizeTwice", "ivette", "32,16,32", "icon size 32 is given twice"},
    {"NoSuchPicture", "nobody", "16", "the pack has no picture 'nobody' (images/nobody.png)"},
};

class BadIconRequest : public ::testing::TestWithParam<BadIcon> {};

// The sources are the real, complete ones, so only the icon request can make the run fail. A good
// size beside a bad one, as in "16,4096", must not leave an icon either: the folder may not even
// be created.
TEST_P(BadIconRequest, FailsInOneLineNamingTheProblem) {
    Scratch work;
    const std::string more = std::string("--icon ") + GetParam().picture + " " + GetParam().sizes +
                             " \"" + (work.path() / "icons").string() + "\"";
    const GeneratorRun run = generate(kSources, work.path() / "out", work.path(), more);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(work.path() / "icons")) << "no icon is written after a bad request";
}

INSTANTIATE_TEST_SUITE_P(DataPack, BadIconRequest, ::testing::ValuesIn(kBadIcons),
                         [](const auto& tc) { return caseName(tc.param.label); });

} // namespace
