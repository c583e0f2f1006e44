// The game's entry point; the engine's app runner takes it from here.
#include "engine/launch/App.h"
#include "main/ShellbrightGame.h"

int main(int argc, char** argv) {
    shellbright::ShellbrightGame game;
    return engine::runApp(argc, argv, game);
}
