// The shell's in-process runs and the DOS-program machine of the shell
// tests, compiled into this test program too rather than copied.
#include "shell/shell_fixture.cpp"
#include "shell_ext/ext_fixture.cpp"
