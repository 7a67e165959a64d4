// The desktop program quendrix; it takes no arguments of its own.
#include "Start.h"

int main(int argc, char** argv) { return quendrix::ui::Hauptroutine(argc, argv); }
