// Sources built binding by binding, for the tests of what bindset does with them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "key_source.h"

inline source_binding make(std::array<std::uint16_t, 3> keys, entry_form form, std::uint16_t kind,
                           std::uint16_t value)
{
    source_binding b;
    b.keys = keys;
    b.form = form;
    b.kind = kind;
    b.value = value;
    return b;
}

// A macro of those steps, or with form recorded a recorded macro.
inline source_binding macro(std::uint16_t key1, std::vector<std::uint16_t> steps,
                            entry_form form = entry_form::macro)
{
    source_binding b = make({key1, 0, 0}, form, form == entry_form::recorded ? bind_recorded : bind_macro, 0);
    b.steps = std::move(steps);
    return b;
}

inline source_binding skrib(std::uint16_t key1, std::string name)
{
    source_binding b = make({key1, 0, 0}, entry_form::skrib, bind_skrib, 0);
    b.skrib_name = std::move(name);
    return b;
}

// The binding as it names a place of its source's own pool.
inline source_binding at_pool(source_binding b, std::uint16_t place)
{
    b.at_pool = true;
    b.value = place;
    b.steps.clear();
    b.skrib_name.clear();
    return b;
}
