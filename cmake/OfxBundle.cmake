# vitrel_add_ofx_bundle(<target> BUNDLE <name> SOURCES <files...> [LIBRARIES <libs...>] [INSTALL])
#
# Builds an OFX plug-in binary in the standard Linux bundle layout
#   <build>/bundles/<name>.ofx.bundle/Contents/Linux-x86-64/<name>.ofx
# Static libraries linked in keep their symbols hidden, so the binary exports
# only what the OFX layer marks for export (the entry points).
# With INSTALL, `cmake --install` copies the bundle under the install prefix.
function(vitrel_add_ofx_bundle target)
  cmake_parse_arguments(ARG "INSTALL" "BUNDLE" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_BUNDLE)
    message(FATAL_ERROR "vitrel_add_ofx_bundle(${target}): BUNDLE is required")
  endif()
  set(bundle_dir "${CMAKE_BINARY_DIR}/bundles/${ARG_BUNDLE}.ofx.bundle")
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".ofx"
    OUTPUT_NAME "${ARG_BUNDLE}"
    LIBRARY_OUTPUT_DIRECTORY "${bundle_dir}/Contents/Linux-x86-64")
  set_property(TARGET ${target} PROPERTY VITREL_BUNDLE_DIR "${bundle_dir}")
  if(ARG_INSTALL)
    install(TARGETS ${target} LIBRARY DESTINATION "${ARG_BUNDLE}.ofx.bundle/Contents/Linux-x86-64")
  endif()
endfunction()
