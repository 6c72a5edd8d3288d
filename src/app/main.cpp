// harmovel-editor: the organ editor's window.
#include <QApplication>
#include <cstdio>

#include "app/editor_app.h"
#include "app/start_options.h"
#include "qt/deferred_icons.h"
#include "resources/program_info.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so they work without a display.
    if (auto code = harmovel::resources::AnswerInfoOptions(argc, argv, "harmovel-editor",
                                                           harmovel::kEditorUsage))
        return *code;
    harmovel::StartOptions options;
    std::string error;
    auto refuse = [&] {
        std::fprintf(stderr, "harmovel-editor: %s\n\n%s", error.c_str(), harmovel::kEditorUsage);
        return 1;
    };
    // Wrong arguments are said without a display too, unless Qt's own options (one dash) are
    // among them: those are known only once Qt has taken them out.
    bool qtOptions = false;
    for (int i = 1; i < argc; ++i) qtOptions |= argv[i][0] == '-' && argv[i][1] != '-' && argv[i][1] != '\0';
    if (!qtOptions && !harmovel::ParseStartOptions(argc, argv, options, error)) return refuse();
    QApplication qt(argc, argv);  // takes Qt's own options out of argv
    harmovel::platform::UseDeferredIcons();
#ifdef HV_DESKTOP_ID
    QGuiApplication::setDesktopFileName(QStringLiteral(HV_DESKTOP_ID));
#endif
    if (!harmovel::ParseStartOptions(argc, argv, options, error)) return refuse();
    harmovel::CEditorApp app;
    if (!app.InitInstance(options)) return app.exitCode();
    return app.Run();
}
