// The usage, the version and the refusals of the modes for scripts, each on the stream a script expects it.
#include "script_output.h"

#include <cstdio>

#include "optctl_command_line.h"
#include "script_status.h"
#include "standard_output.h"
#include "tool_version.h"

int print_help()
{
    put_usage(stdout);
    return finish_script_output();
}

int print_version()
{
    std::printf("optctl (Tarvo tools) %s\n", tools_version);
    return finish_script_output();
}

int report_usage_error(const optctl_command& command)
{
    std::fputs("optctl: ", stderr);
    put_problem(stderr, command);
    std::fputs("\n", stderr);
    put_try_help(stderr);
    return script_wrong_usage;
}

int report_refusal(const optctl_command& command)
{
    std::fputs("optctl: ", stderr);
    put_problem(stderr, command);
    std::fputs("\n", stderr);
    return script_wrong_usage;
}

int finish_script_output()
{
    if (output_flushed_whole())
        return script_done;
    report_output_failure("optctl");
    return script_failed;
}
