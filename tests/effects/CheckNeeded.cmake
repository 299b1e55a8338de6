# cmake -DREADELF=<readelf> -DBINARY=<plug-in .ofx> -P CheckNeeded.cmake
# Fails unless every shared library the binary needs is part of the C and C++
# runtimes that any Linux workstation has: a plug-in that needs anything else
# does not load where that library is missing. The sanitizer runtimes of an
# instrumented test build pass too; such a build is never shipped.
execute_process(COMMAND "${READELF}" -d "${BINARY}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${BINARY}: ${errors}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${listing}")
set(allowed "^(libc\\.so\\.6|libm\\.so\\.6|libgcc_s\\.so\\.1|libstdc\\+\\+\\.so\\.6|ld-linux-x86-64\\.so\\.2)$")
set(sanitizer_runtimes "^lib(a|ub|t|l)san\\.so\\.[0-9]+$")
set(needed)
set(foreign)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE ".*\\[([^]]+)\\]$" "\\1" library "${entry}")
  list(APPEND needed "${library}")
  if(NOT library MATCHES "${allowed}" AND NOT library MATCHES "${sanitizer_runtimes}")
    list(APPEND foreign "${library}")
  endif()
endforeach()
if(NOT needed)
  message(FATAL_ERROR "${BINARY}: readelf shows no NEEDED entries; is it a dynamic library?")
endif()
if(foreign)
  message(FATAL_ERROR "${BINARY} needs ${foreign}, beyond the C and C++ runtimes")
endif()
message(STATUS "${BINARY} needs only ${needed}")
