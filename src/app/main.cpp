// harmovel-editor: the organ editor's window.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/editor_app.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    harmovel::StartOptions options;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--demo")) {
            options.demo = true;
        } else if (!std::strcmp(argv[i], "--port") && i + 1 < argc) {
            options.port = argv[++i];
        } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (!std::strcmp(argv[i], "--view") && i + 1 < argc &&
                   (options.view = harmovel::ViewFromOptionName(argv[i + 1])) != 0) {
            ++i;
        } else {
            std::fprintf(stderr,
                         "Usage: harmovel-editor [--demo] [--port DEVICE] [--screenshot FILE [--view VIEW]]\n"
                         "  --demo             link to the built-in demo organ at start\n"
                         "  --port DEVICE      use this serial device\n"
                         "  --screenshot FILE  once linked, write the console to FILE (PNG) and end\n"
                         "  --view VIEW        the view the screenshot shows: param, lp, stops or setup\n"
                         "                     (default: the view the editor starts with)\n"
                         "The stored settings are not changed by these options.\n");
            return std::strcmp(argv[i], "--help") ? 1 : 0;
        }
    }
    harmovel::CEditorApp app;
    if (!app.InitInstance(options)) return 0;
    return app.Run();
}
