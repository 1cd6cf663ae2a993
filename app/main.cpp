/*
 * Hands the command line to app::Main, with the windowed runner where the build has one.
 */
#include "app/core/App.h"

#if defined(LANEWEAVER_HAS_WINDOW)
#include "app/window/Window.h"
#endif

int main(int argc, char** argv) {
#if defined(LANEWEAVER_HAS_WINDOW)
    return app::Main(argc, argv, app::RunWindowed);
#else
    return app::Main(argc, argv);
#endif
}
