// The desktop program.
#include "document/startup.h"

int main(int argc, char *argv[])
{
    return RunStrandloom(argc, argv);
}
