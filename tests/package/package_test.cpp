// The Debian package as a user gets it: scripts/package.sh makes it from the build, it is
// unpacked into a root of its own (dpkg -x), and what lies there is a normal Linux program
// whose installed editor and command-line tool run against the demo organ.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "resources/cursors.h"
#include "resources/program_info.h"
#include "resources/version_texts.h"
#include "support/child_process.h"

namespace harmovel::test {
namespace {

namespace fs = std::filesystem;

const std::string kPackageName = "harmovel-organ-editor";
const std::string kMimeType = "application/x-harmovel-organ-configuration";

std::string Slurp(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Key=value lines of a desktop entry's main group.
std::map<std::string, std::string> DesktopEntry(const fs::path& path) {
    std::map<std::string, std::string> keys;
    std::istringstream in(Slurp(path));
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && line[0] != '#' && line[0] != '[')
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// An 8-bit RGBA PNG as R, G, B, A bytes; false for anything else.
bool ReadRgbaPng(const fs::path& path, int* width, int* height, std::vector<uint8_t>* rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) return false;
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    rgba->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) return false;
    *width = int(image.width);
    *height = int(image.height);
    return hasAlpha;
}

class Package : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        work_ = fs::temp_directory_path() / ("hv-package-" + std::to_string(getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_ / "root");
        std::string out, err;
        if (const char* made = std::getenv("HV_TEST_PACKAGE_DIR")) {
            // Made once for the run (ctest's fixture): the one package in that folder.
            std::error_code missing;
            for (const auto& entry : fs::directory_iterator(made, fs::directory_options::none, missing))
                if (entry.path().extension() == ".deb") {
                    if (!deb_.empty()) problem_ = std::string("more than one package in ") + made;
                    deb_ = entry.path().string();
                }
            if (deb_.empty()) problem_ = std::string("no package in ") + made + " (made by Package.MadeOnceForTheRun)";
            if (!problem_.empty()) return;
        } else {
            const int code = RunProgram(std::string(HV_SOURCE_DIR) + "/scripts/package.sh",
                                        {"--no-build", "--build-dir", HV_BUILD_DIR, "--output",
                                         (work_ / "out").string()},
                                        &out, &err, 120000);
            if (code != 0) {
                problem_ = "package.sh failed (" + std::to_string(code) + "): " + err;
                return;
            }
            deb_ = out.substr(0, out.find('\n'));
        }
        if (RunProgram("/usr/bin/dpkg", {"-x", deb_, (work_ / "root").string()}, &out, &err) != 0)
            problem_ = "dpkg -x failed: " + err;
    }
    static void TearDownTestSuite() { fs::remove_all(work_); }
    void SetUp() override { ASSERT_EQ(problem_, ""); }

    static std::string Field(const std::string& name) {
        std::string out, err;
        RunProgram("/usr/bin/dpkg-deb", {"-f", deb_, name}, &out, &err);
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    static fs::path Usr() { return work_ / "root" / "usr"; }
    static std::vector<std::string> Env(const std::string& name) {
        fs::create_directories(work_ / name);
        return {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (work_ / name / "config").string(),
                "TMPDIR=" + (work_ / name).string()};
    }

    static inline fs::path work_;
    static inline std::string deb_;
    static inline std::string problem_;
};

TEST_F(Package, IsTheEditorsPackageWithTheQtRuntimeDeclared) {
    EXPECT_EQ(fs::path(deb_).extension(), ".deb");
    EXPECT_EQ(Field("Package"), kPackageName);
    EXPECT_EQ(Field("Version"), std::string(version::kFileVersion));
    const std::string depends = Field("Depends");
    // The Qt libraries the programs use; libqt6gui6 brings the X11 and off-screen plugins.
    for (const char* library : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6serialport6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    // The single-instance channel is a Unix socket of the program's own here: no network module.
    EXPECT_EQ(depends.find("libqt6network6"), std::string::npos) << depends;
    EXPECT_NE(Field("Description"), "");
}

TEST_F(Package, LaysOutANormalLinuxProgram) {
    for (const char* program : {"harmovel-editor", "harmovel-cli", "organ-sim"}) {
        const fs::path bin = Usr() / "bin" / program;
        EXPECT_EQ(access(bin.c_str(), X_OK), 0) << bin;
        EXPECT_TRUE(fs::exists(Usr() / "share" / "man" / "man1" / (std::string(program) + ".1.gz")))
            << program;
    }
    const fs::path doc = Usr() / "share" / "doc" / kPackageName;
    for (const char* file : {"README.md", "serial-access.md", "LICENSE-DejaVu.txt"})
        EXPECT_TRUE(fs::exists(doc / file)) << file;
    EXPECT_NE(Slurp(doc / "serial-access.md").find("sudo usermod -aG dialout $USER"), std::string::npos);

    // The icon at every size from 16 to 256 pixels, each the program's own icon painted at
    // that size, transparent round it.
    const fs::path hicolor = Usr() / "share" / "icons" / "hicolor";
    std::vector<int> sizes;
    for (const auto& entry : fs::directory_iterator(hicolor)) {
        const std::string folder = entry.path().filename().string();
        const int size = std::stoi(folder);
        ASSERT_EQ(folder, std::to_string(size) + "x" + std::to_string(size));
        sizes.push_back(size);
        SCOPED_TRACE(folder);
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(ReadRgbaPng(entry.path() / "apps" / (kPackageName + ".png"), &width, &height, &rgba));
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        EXPECT_TRUE(rgba == resources::PaintProgramIconRgba(size)) << "not the painted icon";
        EXPECT_EQ(rgba[3], 0) << "the top-left corner is transparent";
        // The middle of the case the pipes stand on is opaque.
        const size_t inCase = (size_t(size * 26 / 32) * size_t(size) + size_t(size / 2)) * 4;
        EXPECT_EQ(rgba[inCase + 3], 255) << "the case is opaque";
    }
    std::sort(sizes.begin(), sizes.end());
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front(), 16);
    EXPECT_EQ(sizes.back(), 256);
    for (int common : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(std::count(sizes.begin(), sizes.end(), common)) << common;
}

TEST_F(Package, TheDesktopEntryOpensConfigurationFiles) {
    const fs::path entry = Usr() / "share" / "applications" / (kPackageName + ".desktop");
    std::string out, err;
    ASSERT_TRUE(fs::exists("/usr/bin/desktop-file-validate")) << "installed by ./test";
    EXPECT_EQ(RunProgram("/usr/bin/desktop-file-validate", {entry.string()}, &out, &err), 0) << out << err;
    std::map<std::string, std::string> keys = DesktopEntry(entry);
    EXPECT_EQ(keys["Exec"], "harmovel-editor %f");
    EXPECT_TRUE(fs::exists(Usr() / "bin" / "harmovel-editor"));
    EXPECT_EQ(keys["MimeType"], kMimeType + ";");
    EXPECT_TRUE(fs::exists(Usr() / "share" / "icons" / "hicolor" / "48x48" / "apps" / (keys["Icon"] + ".png")))
        << keys["Icon"];

    // The type is known by its glob once the MIME database is built from the package's XML.
    const fs::path mime = work_ / "mime";
    fs::create_directories(mime / "packages");
    fs::copy_file(Usr() / "share" / "mime" / "packages" / (kPackageName + ".xml"),
                  mime / "packages" / (kPackageName + ".xml"));
    ASSERT_EQ(RunProgram("/usr/bin/env",
                         {"XDG_DATA_HOME=" + work_.string(), "update-mime-database", mime.string()},
                         &out, &err),
              0)
        << err;
    EXPECT_EQ(err, "") << "the XML is read without complaint";
    EXPECT_NE(Slurp(mime / "globs2").find(":" + kMimeType + ":*.kyl\n"), std::string::npos)
        << Slurp(mime / "globs2");
    EXPECT_NE(Slurp(mime / "icons").find(kMimeType + ":" + keys["Icon"]), std::string::npos);

    // As a file manager starts it: the file as its argument (here in a run that only shows the
    // file's console, so it ends by itself).
    const fs::path file = work_ / "St Mary.kyl";
    fs::copy_file(std::string(HV_SOURCE_DIR) + "/tests/corpus/kyl/valid-four-sections-layout-0.kyl", file);
    ChildProcess editor;
    ASSERT_TRUE(editor.Start((Usr() / "bin" / "harmovel-editor").string(),
                             {"--no-splash", "--demo", "--screenshot", (work_ / "opened.png").string(), file.string()},
                             Env("opened")));
    EXPECT_EQ(editor.Wait(60000), 0) << editor.err();
}

TEST_F(Package, TheInstalledProgramsRunAgainstTheDemoOrgan) {
    // The editor, off screen, linked to the demo organ: the console a linked editor shows.
    const fs::path shot = work_ / "installed.png";
    ChildProcess editor;
    ASSERT_TRUE(editor.Start((Usr() / "bin" / "harmovel-editor").string(),
                             {"--no-splash", "--demo", "--screenshot", shot.string()}, Env("editor")));
    ASSERT_EQ(editor.Wait(60000), 0) << editor.err();
    EXPECT_EQ(editor.out(), shot.string() + "\n");
    gfx::Surface picture, golden;
    ASSERT_TRUE(gfx::ReadPng(shot.string(), picture));
    ASSERT_TRUE(gfx::ReadPng(std::string(HV_GOLDEN_DIR) + "/console_linked.png", golden));
    EXPECT_TRUE(picture == golden) << "the linked demo console, as the golden picture shows it";

    // The command-line tool describes the demo organ.
    std::string out, err;
    ASSERT_EQ(RunProgram((Usr() / "bin" / "harmovel-cli").string(), {"describe", "--port", "demo"},
                         &out, &err),
              0)
        << err;
    EXPECT_NE(out.find("Model"), std::string::npos) << out.substr(0, 400);

    for (const char* program : {"harmovel-editor", "harmovel-cli", "organ-sim"}) {
        ASSERT_EQ(RunProgram((Usr() / "bin" / program).string(), {"--version"}, &out, &err), 0) << err;
        EXPECT_EQ(out, resources::VersionLine(program) + "\n");
    }
}

}  // namespace
}  // namespace harmovel::test
