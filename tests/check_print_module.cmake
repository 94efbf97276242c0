# The program needs no Qt print support at start: neither among its own NEEDED libraries nor
# among everything the dynamic loader brings in for it. The module needs it, and exports one
# function. Run by CTest: cmake -DREADELF=... -DPROGRAM=... -DMODULE=... -P check_print_module.cmake
cmake_policy(VERSION 3.25)
function(needed file out)
  execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf -d ${file} failed")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" lines "${dynamic}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*\\[([^]]*)\\]" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

needed(${PROGRAM} program)
message(STATUS "sparvik needs: ${program}")
if(NOT "libQt6Widgets.so.6" IN_LIST program)
  message(FATAL_ERROR "the NEEDED entries of ${PROGRAM} were not read (no libQt6Widgets)")
endif()
if(program MATCHES "PrintSupport")
  message(FATAL_ERROR "${PROGRAM} needs Qt's print support at start: ${program}")
endif()

# Everything the loader maps for the program before main, as ldd lists it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_TRACE_LOADED_OBJECTS=1 ${PROGRAM}
                OUTPUT_VARIABLE loaded RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT loaded MATCHES "libQt6Widgets")
  message(FATAL_ERROR "could not list what ${PROGRAM} loads: ${loaded}")
endif()
if(loaded MATCHES "PrintSupport")
  message(FATAL_ERROR "${PROGRAM} loads Qt's print support at start:\n${loaded}")
endif()

needed(${MODULE} module)
if(NOT "libQt6PrintSupport.so.6" IN_LIST module)
  message(FATAL_ERROR "${MODULE} does not need Qt's print support: ${module}")
endif()
execute_process(COMMAND ${READELF} --dyn-syms -W ${MODULE} OUTPUT_VARIABLE symbols)
# Functions and data defined here and seen from outside (the linker's own markers aside).
string(REGEX MATCHALL "[^\n]* (FUNC|OBJECT) +(GLOBAL|WEAK|UNIQUE) +DEFAULT +[0-9]+ [^\n]*"
       exported "${symbols}")
list(LENGTH exported count)
if(NOT count EQUAL 1 OR NOT exported MATCHES " sparvik_print_backend$")
  message(FATAL_ERROR "${MODULE} must export sparvik_print_backend alone, it exports:\n${exported}")
endif()
message(STATUS "${MODULE} needs ${module} and exports sparvik_print_backend alone")
