// The child side of the start-up tests: the program started as the test's child, which answers
// its message boxes, runs the case's script and reports what it sees on its standard output.
#pragma once

// Runs the child when the test program was started with CHILD_MODE set; its exit code.
int childMain(int argc, char **argv);
