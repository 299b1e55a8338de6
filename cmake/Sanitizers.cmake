# Sanitizer builds: VITREL_SANITIZE lists the sanitizers every C and C++
# object and link is built with, e.g. "address,undefined" or "thread".
# UndefinedBehaviorSanitizer reports abort the program, so a test fails at
# the first one instead of printing and going on. Meant for CPU-only builds
# (VITREL_CPU_ONLY=ON): nvcc's objects are not instrumented.
include_guard(GLOBAL)

set(VITREL_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined or thread)")

if(VITREL_SANITIZE)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-fsanitize=${VITREL_SANITIZE}>
                      $<$<COMPILE_LANGUAGE:C,CXX>:-fno-omit-frame-pointer>)
  if(VITREL_SANITIZE MATCHES "undefined")
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-fno-sanitize-recover=undefined>)
  endif()
  # GCC's instrumentation hides initialisations from its flow analysis, so
  # std::function inside std::regex reads as maybe-uninitialized; the
  # normal build still checks this warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-maybe-uninitialized>)
  endif()
  add_link_options(-fsanitize=${VITREL_SANITIZE})
endif()
