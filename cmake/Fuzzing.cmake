# Fuzz targets of the project's parsers.
#
# vitrel_add_fuzz_target(<name> SOURCES <files>... LIBRARIES <targets>...
#                        SEEDS <files>... [DICTIONARY <file>])
#   <name> is a source defining LLVMFuzzerTestOneInput. The seeds are copied
#   into <build>/fuzz/<name>_corpus.
#   - Always (with the tests): <name>_replay runs the target once over every
#     seed, and CTest runs it, so the target and the code it reaches are
#     exercised by every build, the sanitizer builds included.
#   - With VITREL_FUZZ=ON (clang only): <name> is a libFuzzer executable.
#     The whole build is then instrumented for coverage and built with
#     AddressSanitizer and UndefinedBehaviorSanitizer. Run it as
#       <build>/fuzz/<name> -dict=<dictionary> <build>/fuzz/<name>_corpus
include_guard(GLOBAL)

option(VITREL_FUZZ "Build libFuzzer targets (needs clang)" OFF)

if(VITREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VITREL_FUZZ needs clang (configure with CC=clang CXX=clang++)")
  endif()
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-fsanitize=fuzzer-no-link,address,undefined>
                      $<$<COMPILE_LANGUAGE:C,CXX>:-fno-sanitize-recover=undefined>)
  add_link_options(-fsanitize=address,undefined)
endif()

function(vitrel_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "DICTIONARY" "SOURCES;LIBRARIES;SEEDS" ${ARGN})
  set(corpus "${PROJECT_BINARY_DIR}/fuzz/${name}_corpus")
  file(MAKE_DIRECTORY "${corpus}")
  foreach(seed IN LISTS ARG_SEEDS)
    # Seeds of the same file name from different folders are kept apart.
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${seed}")
    string(REPLACE "/" "_" flat "${relative}")
    configure_file("${seed}" "${corpus}/${flat}" COPYONLY)
  endforeach()

  add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
  target_link_libraries(${name}_replay PRIVATE ${ARG_LIBRARIES})
  set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/fuzz")
  add_test(NAME ${name}_seeds COMMAND ${name}_replay "${corpus}")

  if(VITREL_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/fuzz")
    if(ARG_DICTIONARY)
      configure_file("${ARG_DICTIONARY}" "${PROJECT_BINARY_DIR}/fuzz/${name}.dict" COPYONLY)
    endif()
  endif()
endfunction()
