// The Qt suite keeps out of the user's files: Qt writes its settings and the file dialog's
// history into the configuration folder, which here is one of the suite's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <filesystem>

#include "qt/qt_test_app.h"
#include "support/private_home.h"

namespace harmovel::test {
namespace {

struct FileState {
    bool exists = false;
    long long size = 0;
    long long modified = 0;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::filesystem::path& p) {
    struct stat st {};
    if (stat(p.c_str(), &st) != 0) return {};
    return {true, static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

TEST(QtTestHome, QtWritesIntoTheSuitesOwnHomeNotTheUsers) {
    EnsureQtApp();
    const std::filesystem::path home = PrivateHome();
    ASSERT_FALSE(home.empty()) << "the suite's Qt application runs in the user's home";
    const QString own = QString::fromStdString(home.string());
    for (auto location : {QStandardPaths::GenericConfigLocation, QStandardPaths::ConfigLocation,
                          QStandardPaths::GenericCacheLocation, QStandardPaths::AppDataLocation,
                          QStandardPaths::TempLocation, QStandardPaths::HomeLocation})
        EXPECT_TRUE(QStandardPaths::writableLocation(location).startsWith(own))
            << QStandardPaths::writableLocation(location).toStdString();

    // A file dialog keeps its history in QtProject.conf when it goes; the user's stays as it was.
    const std::filesystem::path real = RealHome() / ".config" / "QtProject.conf";
    const FileState before = StateOf(real);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFileDialog dialog(nullptr, "Open", dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        RunPendingEvents();
        dialog.close();
    }
    RunPendingEvents();
    EXPECT_EQ(StateOf(real), before) << real;
}

}  // namespace
}  // namespace harmovel::test
