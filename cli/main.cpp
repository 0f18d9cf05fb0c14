// The `kinroll` program entry.
#include "cli/command.h"

int main(int argc, char** argv) { return cli::run_kinroll(argc, argv); }
