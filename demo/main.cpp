// The demo program: the terminal realisation around the player and its built-in script.
#include "console/terminal/terminal.h"
#include "demo/player.h"
#include "demo/script.h"

int main() {
  return console::terminal::run([] {
    demo::reset_demo_state();
    demo::play_script(demo::shipped_script());
  });
}
