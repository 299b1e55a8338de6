# cmake -DREADELF=<readelf> -DBINARY=<plug-in .ofx> -P CheckFatBinary.cmake
# Fails unless the binary carries the CUDA fat binary of its kernels.
execute_process(COMMAND "${READELF}" -S --wide "${BINARY}"
  OUTPUT_VARIABLE sections RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${BINARY}: ${errors}")
endif()
if(NOT sections MATCHES "\\.nv_fatbin")
  message(FATAL_ERROR "${BINARY} has no .nv_fatbin section")
endif()
message(STATUS "${BINARY} carries .nv_fatbin")
