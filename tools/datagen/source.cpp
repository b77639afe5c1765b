/*
 * Loads text files into memory and cuts them into lines of words for parsing, with errors that
 * carry the file name and line number. The constructor reads the whole file up front; next and
 * nextRaw then walk the stored lines through one shared position, so a caller can mix them and no
 * line comes back twice. The number readers and the word-count check work on a Line that next has
 * filled. The free functions trim text, step through UTF-8 characters and list input files.
 */
#include "datagen.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace datagen {

namespace {

bool isSpace(char c) {
    // The cast matters: std::isspace is undefined for negative values, which bytes from 0x80 up
    // become where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

SourceFile::SourceFile(const fs::path& path, std::string displayName)
    : name_(std::move(displayName)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(name_ + ": cannot open file");
    std::string text;
    while (std::getline(in, text)) {
        // Binary mode keeps the carriage return of a CRLF ending, and getline removes only the
        // newline.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Some editors begin a UTF-8 file with a byte-order mark; it is not part of the text.
        if (lines_.empty() && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        lines_.push_back(text);
    }
}

// Skips lines without words, so a true result promises at least one word, which expectWords relies
// on. A # at the start of a word begins the comment; inside a word, as in a#b, it is ordinary
// text. Out is untouched when the lines run out.
bool SourceFile::next(Line& out) {
    while (pos_ < lines_.size()) {
        const std::string& text = lines_[pos_];
        // Advancing here makes the number count from 1.
        const int number = static_cast<int>(++pos_);
        std::vector<std::string> words;
        std::string comment;
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && isSpace(text[i]))
                ++i;
            if (i >= text.size()) break;
            if (text[i] == '#') {
                comment = trim(text.substr(i + 1));
                break;
            }
            if (text[i] == '"') {
                const std::size_t close = text.find('"', i + 1);
                if (close == std::string::npos) fail(number, "unterminated \"text\"");
                // Quoted text may hold spaces and #, has no escapes, and "" gives an empty word.
                words.push_back(text.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
            std::size_t j = i;
            while (j < text.size() && !isSpace(text[j]))
                ++j;
            words.push_back(text.substr(i, j - i));
            i = j;
        }
        if (!words.empty()) {
            out.number = number;
            out.words = std::move(words);
            out.comment = std::move(comment);
            return true;
        }
    }
    return false;
}

// Unlike next, hands back blank and comment lines too.
bool SourceFile::nextRaw(std::string& out, int& number) {
    if (pos_ >= lines_.size()) return false;
    number = static_cast<int>(pos_ + 1);
    out = trim(lines_[pos_++]);
    return true;
}

void SourceFile::fail(int line, const std::string& message) const {
    throw SourceError(name_ + ":" + std::to_string(line) + ": " + message);
}

int SourceFile::toInt(const Line& line, std::size_t word) const {
    const std::string& w = line.words.at(word);
    int value = 0;
    const char* first = w.data();
    if (!w.empty() && w[0] == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, w.data() + w.size(), value);
    // The whole word must be used up: 12x stops at x and is refused, as is a value too large for
    // int.
    if (ec != std::errc() || ptr != w.data() + w.size() || first == w.data() + w.size())
        fail(line.number, "'" + w + "' is not a whole number");
    return value;
}

double SourceFile::toDouble(const Line& line, std::size_t word) const {
    const std::string& w = line.words.at(word);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    // from_chars accepts inf and nan, hence the isfinite test.
    if (ec != std::errc() || ptr != w.data() + w.size() || w.empty() || !std::isfinite(value))
        fail(line.number, "'" + w + "' is not a number");
    return value;
}

void SourceFile::expectWords(const Line& line, std::size_t least, std::size_t most) const {
    // The first word is the keyword and isn't counted.
    const std::size_t n = line.words.size() - 1;
    if (n < least || n > most) {
        std::string want = least == most ? std::to_string(least)
                                         : std::to_string(least) + " to " + std::to_string(most);
        fail(line.number,
             "'" + line.words[0] + "' takes " + want + " values, got " + std::to_string(n));
    }
}

// Returns one character and sets length to the bytes it takes up. For C3 A9 the lead byte gives 2
// and A9 passes the continuation test, so both bytes come back. A broken sequence yields its first
// byte as visible text such as \xC3 with length 1, so a caller adding length always moves on.
std::string characterAt(const std::string& text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text.at(at));
    length = lead < 0x80             ? 1
             : (lead & 0xE0) == 0xC0 ? 2
             : (lead & 0xF0) == 0xE0 ? 3
             : (lead & 0xF8) == 0xF0 ? 4
                                     : 0;
    bool whole = length != 0 && at + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k)
        whole = (static_cast<unsigned char>(text[at + k]) & 0xC0) == 0x80;
    if (whole) return text.substr(at, length);
    length = 1;
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", lead);
    return escaped;
}

std::vector<fs::path> listSources(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> found;
    if (!fs::is_directory(folder)) return found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            found.push_back(entry.path());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace datagen
