// The game's entry point; the engine's app runner takes it from here.
#include "engine/launch/App.h"
#include "shell/ShellbrightGame.h"

int main(int argc, char** argv) {
    shell::ShellbrightGame game;
    return engine::runApp(argc, argv, game);
}
