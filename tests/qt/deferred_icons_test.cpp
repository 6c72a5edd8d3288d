/*
 * Checks an application style that puts off making certain standard icons until they are drawn.
 * The tests install it with UseDeferredIcons and then ask QApplication::style() for icons. One
 * looks in the process's memory map for an image plugin, one compares the drawn pixels and the
 * sizes with the base style, and one installs the style twice. The style belongs to the whole
 * application, so a test sees whatever was installed before it in the same process.
 */
#include "qt/deferred_icons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>

#include "qt_test_app.h"

namespace harmovel::platform {
namespace {

// The image-format plugins this process has loaded, from its own memory map (each test runs in
// a process of its own).
bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    // The match is on a folder name in the mapped paths, so a plugin for whichever format counts.
    return maps.readAll().contains("/imageformats/");
}

TEST(DeferredIcons, AWindowWithAMenuBarLoadsNoImagePluginUntilTheIconIsDrawn) {
    test::EnsureQtApp();
    if (!QFile::exists(QStringLiteral("/proc/self/maps"))) GTEST_SKIP() << "no memory map to read";
    UseDeferredIcons();
    ASSERT_TRUE(DefersIcons(QApplication::style()));
    // The baseline: with a plugin already mapped, the checks below could not tell what loaded it.
    ASSERT_FALSE(ImagePluginLoaded());
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.show();
    test::RunPendingEvents();
    EXPECT_FALSE(ImagePluginLoaded());

    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // Fetching the icon and asking isNull() must not render it; the pixmap() call further down is
    // the first to need the picture.
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(ImagePluginLoaded());
    EXPECT_FALSE(icon.pixmap(16, 16).isNull());
}

TEST(DeferredIcons, ADeferredIconDrawsWhatTheBaseStyleDraws) {
    test::EnsureQtApp();
    UseDeferredIcons();
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QImage base = style->baseStyle()->standardIcon(which).pixmap(16, 16).toImage();
        const QIcon deferred = style->standardIcon(which);
        // Two null images would compare equal, so the base picture has to be a real one first.
        ASSERT_FALSE(base.isNull());
        EXPECT_EQ(deferred.pixmap(16, 16).toImage(), base) << which;
        EXPECT_EQ(deferred.availableSizes(), style->baseStyle()->standardIcon(which).availableSizes()) << which;
    }
    // The others are the base style's, as they were.
    EXPECT_EQ(style->standardIcon(QStyle::SP_DialogOkButton).pixmap(16, 16).toImage(),
              style->baseStyle()->standardIcon(QStyle::SP_DialogOkButton).pixmap(16, 16).toImage());
}

TEST(DeferredIcons, UsingItTwiceKeepsOneStyle) {
    test::EnsureQtApp();
    UseDeferredIcons();
    QStyle* first = QApplication::style();
    UseDeferredIcons();
    EXPECT_EQ(QApplication::style(), first);
}

}  // namespace
}  // namespace harmovel::platform
