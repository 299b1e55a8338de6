# cmake -DNM=<nm> -DBINARY=<plug-in .ofx> -P CheckExports.cmake
# Fails unless the binary's defined dynamic symbols are exactly the OFX entry points.
execute_process(COMMAND "${NM}" -D --defined-only "${BINARY}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${BINARY}: ${errors}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(symbols)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" symbol "${line}")
  list(APPEND symbols "${symbol}")
endforeach()
list(SORT symbols)
set(expected OfxGetNumberOfPlugins OfxGetPlugin OfxSetHost)
if(NOT symbols STREQUAL expected)
  message(FATAL_ERROR "${BINARY} exports [${symbols}], expected exactly [${expected}]")
endif()
message(STATUS "${BINARY} exports only ${symbols}")
