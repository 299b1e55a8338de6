# `cmake --install` of the build into a temporary prefix must put the glass
# bundle's factory presets and documentation page into the bundle.
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch folder> -P CheckInstall.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK_DIR}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(resources "${WORK_DIR}/vitrel_v4.ofx.bundle/Contents/Resources")
file(GLOB presets "${resources}/presets/*.xml")
list(LENGTH presets count)
if(count LESS 6 OR count GREATER 8)
  message(FATAL_ERROR "expected 6 to 8 factory presets in ${resources}/presets, found ${count}")
endif()
foreach(file "doc/index.html" "../Linux-x86-64/vitrel_v4.ofx")
  if(NOT EXISTS "${resources}/${file}")
    message(FATAL_ERROR "missing from the installed bundle: ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "installed bundle holds ${count} factory presets and the documentation page")
