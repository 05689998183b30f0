/*
 * Passes the process arguments to SphaerixMain and returns its exit code.
 */
#include "app/SphaerixMain.h"

int main(int argc, char **argv)
{
    return SphaerixMain(argc, argv);
}
