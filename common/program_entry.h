// The program's own start, called by the platform's entry point with the arguments as UTF-8 text.
#pragma once

// Each tool defines it in place of main. argv[0] to argv[argc - 1] are the
// arguments as typed, in UTF-8 whatever the platform hands over, and
// argv[argc] is a null pointer.
int program_main(int argc, char** argv);

// The platform this edition is built for, as the tools' credit lines name it.
extern const char* const platform_name;
