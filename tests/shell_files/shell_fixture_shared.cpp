// The shell tests' fixture (configuration files, in-process shell runs, list
// cells), compiled into this test program too rather than copied.
#include "shell/shell_fixture.cpp"
