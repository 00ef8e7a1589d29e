# How the Windows programs are run on Linux: through Wine, with the address
# space laid out the same every time. Wine maps its shared user data at one
# fixed address; with the layout randomised the kernel has now and then put
# something there already, and that Wine process dies before the program
# starts ("failed to map the shared user data"; to CreateProcess, error
# 1359). setarch -R turns the randomisation off for Wine and every process it
# starts, where the kernel lets a process do so.
#   wine_program        Wine itself, or empty when it is not installed
#   wine_layout_fixer   setarch when it works here, else empty
#   wine_command        the whole command to put before a program
find_program(wine_program NAMES wine wine64)
find_program(setarch_program setarch)
set(wine_layout_fixer "")
if(setarch_program)
  execute_process(COMMAND ${setarch_program} -R true
                  RESULT_VARIABLE setarch_status OUTPUT_QUIET ERROR_QUIET)
  if(setarch_status EQUAL 0)
    set(wine_layout_fixer ${setarch_program})
  endif()
endif()
set(wine_command "")
if(wine_program)
  if(wine_layout_fixer)
    set(wine_command ${wine_layout_fixer} -R ${wine_program})
  else()
    set(wine_command ${wine_program})
  endif()
endif()
