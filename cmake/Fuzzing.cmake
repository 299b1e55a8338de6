# Fuzz targets of the project's parsers.
#
# vitrel_add_fuzz_target(<name> SOURCES <files>... LIBRARIES <targets>...
#                        SEEDS <files>... [DICTIONARY <file>])
#   <name> is a source defining LLVMFuzzerTestOneInput. The seeds are copied
#   into <build>/fuzz/<name>_corpus.
#   - Always (with the tests): <name>_replay runs the target once over every
#     seed, and CTest runs it, so the target and the code it reaches are
#     exercised by every build, the sanitizer builds included.
#   - With VITREL_FUZZ=ON (clang only; the top CMakeLists.txt then builds
#     everything with coverage instrumentation, ASan and UBSan): <name> is a
#     libFuzzer executable. Run it as
#       <build>/fuzz/<name> -dict=<dictionary> <build>/fuzz/<name>_corpus
include_guard(GLOBAL)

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
