// The shell tests' fixture (configuration, in-process shell runs, list
// cells) and the boxes tests' program installer, compiled into this test
// program too rather than copied.
#include "shell/shell_fixture.cpp"
#include "shell_boxes/boxes_fixture.cpp"
