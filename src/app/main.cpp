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
        } else {
            std::fprintf(stderr, "Usage: harmovel-editor [--demo]\n"
                                 "  --demo  link to the built-in demo organ (the settings stay as they are)\n");
            return std::strcmp(argv[i], "--help") ? 1 : 0;
        }
    }
    harmovel::CEditorApp app;
    if (!app.InitInstance(options)) return 0;
    return app.Run();
}
