// Printing stored option values exactly as stored, so that what --get prints can be fed back to --set.
#include "get_mode.h"

#include <cstdio>
#include <string>

#include "option_table.h"
#include "script_output.h"
#include "script_status.h"
#include "stored_block.h"

int run_get(const optctl_command& command)
{
    const std::string target(command.target);
    const stored_block found = read_stored_block(target);
    if (found.result != block_read_result::read) {
        report_block_read_failure(target, found);
        return script_failed;
    }
    // Words outside the menu's ranges are printed as they are, -1 for 0xFFFF.
    if (command.get_row) {
        std::printf("%d\n", static_cast<int>(found.words[option_rows[*command.get_row].word]));
    } else {
        for (const option_row& row : option_rows)
            std::printf("%.*s=%d\n", static_cast<int>(row.name.size()), row.name.data(),
                        static_cast<int>(found.words[row.word]));
    }
    return finish_script_output();
}
