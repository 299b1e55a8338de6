# Building the plug-in of one effect from its definition document.
#
# vitrel_add_effect_definition(<target> BUNDLE <name> DOCUMENT <xml>
#                              [KERNEL_REGISTRY <source>] [KERNELS <libraries>...]
#                              [RESOURCES <exr files>...])
#   An object library holding the build's constants: the effect name (the
#   bundle name), the document's nominal installed path
#     /usr/OFX/Plugins/<name>.ofx.bundle/Contents/effects/<name>.xml
#   and EMBEDDED_XML, the document's text, regenerated whenever the file
#   changes, and the effect's kernel registry: KERNEL_REGISTRY is the source
#   that defines vitrel::kernelRegistry() (render/KernelRegistry.h), KERNELS
#   the libraries holding the kernels and launchers it lists. Without them
#   the effect has no kernels. It also holds the table of embedded resources
#   (render/EmbeddedResources.h) made from the RESOURCES files, regenerated
#   whenever they change: a resource's key is its file name without folder
#   and last extension, as a document's `texture` element names it in its
#   `file` attribute. The build fails on a file that is not a single-part
#   OpenEXR image and on two files with one key. Linked with
#   vitrel_framework and vitrel_ofx_entry it makes a complete plug-in; tests
#   link it into an executable to drive the plug-in in-process.
#
# vitrel_add_effect_bundle(<target> BUNDLE <name> DOCUMENT <xml>
#                          [KERNEL_REGISTRY <source>] [KERNELS <libraries>...]
#                          [RESOURCES <exr files>...] [BUNDLE_FILES <folder>] [INSTALL])
#   The plug-in bundle <build>/bundles/<name>.ofx.bundle of that document.
#   The files under BUNDLE_FILES (factory presets, documentation) are copied
#   into the bundle's Contents/Resources.
#   With INSTALL, `cmake --install` puts the binary, those files and, at its
#   nominal path, the document into <prefix>/<name>.ofx.bundle.
include_guard(GLOBAL)
include(OfxBundle)
include(EmbedText)

function(vitrel_add_effect_definition target)
  cmake_parse_arguments(ARG "" "BUNDLE;DOCUMENT;KERNEL_REGISTRY" "KERNELS;RESOURCES" ${ARGN})
  if(NOT ARG_BUNDLE OR NOT ARG_DOCUMENT)
    message(FATAL_ERROR "vitrel_add_effect_definition(${target}): BUNDLE and DOCUMENT are required")
  endif()
  # The name becomes a file name, a C string and part of the plug-in identifier.
  if(NOT ARG_BUNDLE MATCHES "^[A-Za-z0-9_][A-Za-z0-9_.-]*$")
    message(FATAL_ERROR "vitrel_add_effect_definition(${target}): bundle name '${ARG_BUNDLE}' "
                        "may hold only letters, digits, '_', '.' and '-'")
  endif()
  get_filename_component(document "${ARG_DOCUMENT}" ABSOLUTE)

  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}_generated")
  set(EFFECT_NAME "${ARG_BUNDLE}")
  set(EFFECT_DEFINITION_PATH "/usr/OFX/Plugins/${ARG_BUNDLE}.ofx.bundle/Contents/effects/${ARG_BUNDLE}.xml")
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EffectBuildConstants.cpp.in" "${generated}/EffectBuildConstants.cpp" @ONLY)
  vitrel_embed_text("${generated}/EmbeddedDocument.cpp" "${document}" EMBEDDED_XML)

  if(ARG_KERNEL_REGISTRY)
    get_filename_component(registry "${ARG_KERNEL_REGISTRY}" ABSOLUTE)
  else()
    set(registry "${PROJECT_SOURCE_DIR}/src/render/NoKernels.cpp")
  endif()
  set(resources)
  foreach(resource IN LISTS ARG_RESOURCES)
    get_filename_component(resource "${resource}" ABSOLUTE)
    list(APPEND resources "${resource}")
  endforeach()
  add_custom_command(
    OUTPUT "${generated}/EmbeddedResources.cpp"
    COMMAND vitrel-resource-table "${generated}/EmbeddedResources.cpp" ${resources}
    DEPENDS vitrel-resource-table ${resources}
    COMMENT "Embedding the resources of ${ARG_BUNDLE}"
    VERBATIM)

  add_library(${target} OBJECT "${generated}/EffectBuildConstants.cpp" "${generated}/EmbeddedDocument.cpp"
                               "${generated}/EmbeddedResources.cpp" "${registry}")
  target_link_libraries(${target} PUBLIC ${ARG_KERNELS} vitrel_framework)
endfunction()

function(vitrel_add_effect_bundle target)
  cmake_parse_arguments(ARG "INSTALL" "BUNDLE;DOCUMENT;KERNEL_REGISTRY;BUNDLE_FILES" "KERNELS;RESOURCES" ${ARGN})
  set(registry_flag)
  if(ARG_KERNEL_REGISTRY)
    get_filename_component(registry "${ARG_KERNEL_REGISTRY}" ABSOLUTE)
    set(registry_flag KERNEL_REGISTRY "${registry}")
  endif()
  vitrel_add_effect_definition(${target}_definition BUNDLE "${ARG_BUNDLE}" DOCUMENT "${ARG_DOCUMENT}"
    ${registry_flag} KERNELS ${ARG_KERNELS} RESOURCES ${ARG_RESOURCES})
  set(install_flag)
  if(ARG_INSTALL)
    set(install_flag INSTALL)
  endif()
  vitrel_add_ofx_bundle(${target} BUNDLE "${ARG_BUNDLE}"
    SOURCES $<TARGET_OBJECTS:${target}_definition>
    LIBRARIES ${ARG_KERNELS} vitrel_ofx_entry vitrel_framework
    ${install_flag})
  if(ARG_BUNDLE_FILES)
    vitrel_add_bundle_files(${target} "${ARG_BUNDLE_FILES}" ${install_flag})
  endif()
  if(ARG_INSTALL)
    get_filename_component(document "${ARG_DOCUMENT}" ABSOLUTE)
    install(FILES "${document}" DESTINATION "${ARG_BUNDLE}.ofx.bundle/Contents/effects"
            RENAME "${ARG_BUNDLE}.xml")
  endif()
endfunction()

# Copies every file under <folder> into the bundle of <target>, below
# Contents/Resources, keeping the sub-folders; with INSTALL also installs them.
function(vitrel_add_bundle_files target folder)
  cmake_parse_arguments(ARG "INSTALL" "" "" ${ARGN})
  get_filename_component(folder "${folder}" ABSOLUTE)
  get_target_property(bundle_dir ${target} VITREL_BUNDLE_DIR)
  get_target_property(bundle_name ${target} OUTPUT_NAME)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/*")
  set(copies)
  foreach(file IN LISTS files)
    set(copy "${bundle_dir}/Contents/Resources/${file}")
    add_custom_command(OUTPUT "${copy}"
      COMMAND ${CMAKE_COMMAND} -E copy "${folder}/${file}" "${copy}"
      DEPENDS "${folder}/${file}" VERBATIM)
    list(APPEND copies "${copy}")
  endforeach()
  add_custom_target(${target}_bundle_files DEPENDS ${copies})
  add_dependencies(${target} ${target}_bundle_files)
  if(ARG_INSTALL)
    install(DIRECTORY "${folder}/" DESTINATION "${bundle_name}.ofx.bundle/Contents/Resources")
  endif()
endfunction()
