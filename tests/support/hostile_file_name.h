// The most hostile name the platform lets a file have, and how a JSON string writes it.
#pragma once

#include <string>

struct hostile_file_name {
    std::string name;
    std::string as_json;  // quoted and escaped, every byte beyond ASCII as \u00XX
};

hostile_file_name most_hostile_file_name();
