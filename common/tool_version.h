// The tools' own version, which the build takes from the project and hands to every file that names it.
#pragma once

#ifndef TARVO_TOOLS_VERSION
#error "TARVO_TOOLS_VERSION comes from the build (common/CMakeLists.txt)"
#endif

// As "--version" prints it: "<tool> (Tarvo tools) <tools_version>".
inline constexpr char tools_version[] = TARVO_TOOLS_VERSION;
