// The game module's root; the screens arrive with the shell.
namespace shell {
const char* gameName() {
    return "Shellbright";
}
}  // namespace shell
