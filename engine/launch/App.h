#pragma once
// The program: reads the command line, sets up the services for the chosen
// backend (a desktop window, or the headless script driver), hands control to
// the game and tears everything down in order when it ends.

namespace engine {

class Game;

// Returns the process's exit code: 0 when the run ends normally, 1 when the
// monkey finds a fault, 2 for a bad command line or configuration.
int runApp(int argc, char** argv, Game& game);

}  // namespace engine
