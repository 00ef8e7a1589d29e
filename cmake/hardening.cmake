# Debian's hardening flags, as dpkg-buildflags gives them, for every build of
# the tools. The sanitizer and fuzzing builds go without: their own checks of
# memory and stack take the place of these, and fortified functions would
# hide calls from their interceptors.
include(CMakeDependentOption)
# They are made for ELF programs; the Windows build has the PE linker's own.
cmake_dependent_option(TARVO_HARDENING "Build with Debian's hardening flags" ON
  "NOT TARVO_SANITIZE;NOT TARVO_FUZZ;NOT WIN32" OFF)

if(TARVO_HARDENING)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # glibc checks buffer sizes only in optimised code, and warns at -O0 that it
  # cannot. A level named in the user's own flags (as a distribution's build
  # passes it) is left as it is; the -U spares a compiler that defines it by
  # default the warning of a redefinition.
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  # Stack probes, so that a frame larger than the guard page cannot step over
  # it into another mapping; and on x86 the endbr64 landing pads and the
  # property notes that let a kernel and loader that enforce CET (indirect
  # branch tracking and shadow stacks) do so. Where the compiler or target
  # lacks one, the build goes without it.
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TARVO_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
