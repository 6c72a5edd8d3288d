/*
 * Loads test inputs with their expected outcomes from a folder, and writes new outcomes back.
 * ReadCorpus picks the reader by extension: a .hex file holds its bytes and outcome together as
 * text, while another input is taken byte for byte with its outcome in a second file.
 * WriteExpected follows the same split, so what it writes is what the next ReadCorpus finds.
 */
#include "support/corpus_file.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "comm/messages.h"

namespace harmovel::test {

namespace {

constexpr char kExpect[] = "# expect:";

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
    size_t start = s.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : s.substr(start);
}

void ReadHex(CorpusFile& file) {
    std::vector<std::string> expected;
    for (const std::string& line : Lines(ReadText(file.path))) {
        // This test has to come before the cut at '#', which would drop the outcome as a comment.
        if (line.rfind(kExpect, 0) == 0) {
            // sizeof counts the closing zero of the array, so one less is the length of the
            // prefix, 9.
            expected.push_back(Trimmed(line.substr(sizeof kExpect - 1)));
            continue;
        }
        std::istringstream tokens(line.substr(0, line.find('#')));
        for (std::string tok; tokens >> tok;) {
            if (tok == "M") {
                file.bytes.push_back(kDefaultManufacturerId);
                continue;
            }
            char* end = nullptr;
            const unsigned long v = std::strtoul(tok.c_str(), &end, 16);
            // "F0" passes; "1F0" is too long, and "G1" stops the conversion at its first letter.
            // The first bad token ends the reading, with the bytes before it kept and the outcome
            // left empty.
            if (tok.size() > 2 || *end != 0 || v > 0xFF) {
                file.error = "not a hex byte: " + tok;
                return;
            }
            file.bytes.push_back(static_cast<uint8_t>(v));
        }
    }
    for (size_t i = 0; i < expected.size(); ++i) file.expected += (i ? "\n" : "") + expected[i];
}

void ReadRaw(CorpusFile& file) {
    const std::string bytes = ReadText(file.path);
    file.bytes.assign(bytes.begin(), bytes.end());
    std::filesystem::path expect = file.path;
    // Appended to the whole name, not put in place of the extension: case.bin goes with
    // case.bin.expect.
    expect += ".expect";
    std::string text = ReadText(expect);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    file.expected = text;
}

}  // namespace

std::vector<CorpusFile> ReadCorpus(const std::filesystem::path& dir) {
    std::vector<CorpusFile> files;
    std::error_code ec;
    // With the error code given, a missing folder yields an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".expect" || name.rfind("README", 0) == 0) continue;
        CorpusFile file;
        file.path = entry.path();
        if (entry.path().extension() == ".hex")
            ReadHex(file);
        else
            ReadRaw(file);
        files.push_back(std::move(file));
    }
    // Directory order is unspecified, so sorting makes runs repeatable.
    std::sort(files.begin(), files.end(),
              [](const CorpusFile& a, const CorpusFile& b) { return a.path.filename() < b.path.filename(); });
    return files;
}

bool WriteExpected(const CorpusFile& file, const std::string& outcome) {
    std::string expectLines;
    for (const std::string& line : Lines(outcome)) expectLines += std::string(kExpect) + " " + line + "\n";
    if (file.path.extension() != ".hex") {
        std::filesystem::path expect = file.path;
        expect += ".expect";
        std::ofstream out(expect, std::ios::binary | std::ios::trunc);
        out << outcome << "\n";
        return bool(out);
    }
    std::string text;
    bool written = false;
    // The new block goes in once, at the first old outcome line or the first line with bytes,
    // whichever comes first. Later old outcome lines are dropped, and all other lines are kept as
    // they were.
    for (const std::string& line : Lines(ReadText(file.path))) {
        if (line.rfind(kExpect, 0) == 0) {
            if (!written) text += expectLines;
            written = true;
            continue;
        }
        const std::string bytes = Trimmed(line.substr(0, line.find('#')));
        if (!written && !bytes.empty()) {
            text += expectLines;
            written = true;
        }
        text += line + "\n";
    }
    // Reached when the file has neither an outcome line nor bytes, only comments or blank lines.
    if (!written) text += expectLines;
    std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

}  // namespace harmovel::test
