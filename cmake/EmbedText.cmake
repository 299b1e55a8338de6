# vitrel_embed_text(<output source> <input file> <symbol>)
#
# Compiles a text file into the program. Adds a build-time rule that writes
# <output source> (relative paths: to the current binary folder) from
# <input file> (relative paths: to the current source folder) and rewrites it
# whenever the file changes. The source defines in the global namespace
#   extern const char <symbol>[];
# holding the file's exact bytes followed by a terminating NUL. The bytes are
# written as character literals, so no content can break the generated code.
# Add the source to a target created in the directory of the call: a custom
# command's output is visible only to targets of its own directory.
#
# The same file, run as `cmake -DVITREL_EMBED_TEXT_INPUT=... -DVITREL_EMBED_TEXT_OUTPUT=...
# -DVITREL_EMBED_TEXT_SYMBOL=... -P EmbedText.cmake`, writes that source.
include_guard(GLOBAL)

if(DEFINED VITREL_EMBED_TEXT_INPUT)
  file(READ "${VITREL_EMBED_TEXT_INPUT}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  # Sixteen bytes to a line keeps the source readable and diff-friendly.
  string(REPEAT "'[^']*'," 16 line_pattern)
  string(REGEX REPLACE "(${line_pattern})" "\\1\n" bytes "${bytes}")
  file(WRITE "${VITREL_EMBED_TEXT_OUTPUT}"
    "// Generated at build time from ${VITREL_EMBED_TEXT_INPUT}; edit that file instead.\n"
    "extern const char ${VITREL_EMBED_TEXT_SYMBOL}[];\n"
    "const char ${VITREL_EMBED_TEXT_SYMBOL}[] = {\n${bytes}'\\0'};\n")
  return()
endif()

function(vitrel_embed_text output input symbol)
  if(ARGN)
    message(FATAL_ERROR "vitrel_embed_text(<output source> <input file> <symbol>): extra arguments ${ARGN}")
  endif()
  if(NOT symbol MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "vitrel_embed_text: symbol '${symbol}' is not a C identifier")
  endif()
  get_filename_component(input "${input}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(output "${output}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  if(NOT EXISTS "${input}")
    message(FATAL_ERROR "vitrel_embed_text: no file ${input}")
  endif()
  get_filename_component(name "${input}" NAME)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}"
            "-DVITREL_EMBED_TEXT_INPUT=${input}"
            "-DVITREL_EMBED_TEXT_OUTPUT=${output}"
            "-DVITREL_EMBED_TEXT_SYMBOL=${symbol}"
            -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    DEPENDS "${input}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    COMMENT "Embedding ${name} as ${symbol}"
    VERBATIM)
endfunction()
