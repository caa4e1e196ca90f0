// The desktop program.
#include "ui/window/startup.h"

int main(int argc, char *argv[])
{
    return RunStrandloom(argc, argv);
}
