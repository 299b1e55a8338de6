# CUDA detection and kernel compilation.
#
# Every kernel source (*.cu) is compiled twice: with nvcc into the CUDA backend
# (when nvcc is found and VITREL_CPU_ONLY is off) and with the C++ compiler
# into the CPU backend. nvcc runs through custom commands rather than CMake's
# CUDA language, so any directory can add kernels without enabling a language
# at the top level, and the flags stay exactly these:
#   - machine code for the oldest architecture the toolkit supports (5.2 when
#     it can still be built, else e.g. 7.5 with CUDA 13) plus its PTX, which
#     the driver compiles for newer GPUs;
#   - no fused multiply-add contraction (-fmad=false) on the GPU and none on
#     the CPU (-ffp-contract=off), so both backends round alike;
#   - hidden visibility and position-independent code, for plug-in modules.
#
# vitrel_add_kernels(<target> [CPU_ONLY] SOURCES <file.cu>...)
#   Adds both compiled forms of each source to <target>, which must link
#   vitrel_gpu. Each source ends with VITREL_KERNEL_ENTRY(<kernel>) for every
#   kernel the host launches (gpu/Device.h, gpu/Kernel.h). CPU_ONLY adds only
#   the CPU forms and makes the target's kernels CPU-only (for benchmarks of
#   the CPU backend, which need no second nvcc build).

include_guard(GLOBAL)
include(CheckLanguage)

option(VITREL_CPU_ONLY "Build only the CPU backend, even when nvcc is found" OFF)

set(VITREL_HAVE_CUDA OFF CACHE INTERNAL "The CUDA backend is built")
if(NOT VITREL_CPU_ONLY)
  if(NOT CMAKE_CUDA_COMPILER AND NOT DEFINED ENV{CUDACXX})
    find_program(VITREL_NVCC nvcc HINTS /usr/local/cuda/bin)
    if(VITREL_NVCC)
      set(ENV{CUDACXX} "${VITREL_NVCC}")
    endif()
  endif()
  check_language(CUDA)
  if(CMAKE_CUDA_COMPILER)
    find_package(CUDAToolkit)
    find_library(VITREL_CUDART_STATIC cudart_static HINTS ${CUDAToolkit_LIBRARY_DIR})
    if(CUDAToolkit_FOUND AND VITREL_CUDART_STATIC)
      set(VITREL_HAVE_CUDA ON CACHE INTERNAL "The CUDA backend is built")
    endif()
  endif()
endif()

if(VITREL_HAVE_CUDA)
  execute_process(COMMAND ${CMAKE_CUDA_COMPILER} --list-gpu-arch
                  OUTPUT_VARIABLE nvcc_archs ERROR_QUIET)
  string(REGEX MATCHALL "compute_[0-9]+" nvcc_archs "${nvcc_archs}")
  set(oldest "")
  foreach(arch IN LISTS nvcc_archs)
    string(REPLACE "compute_" "" number "${arch}")
    if(number STREQUAL "52")
      set(oldest 52)
      break()
    endif()
    if(oldest STREQUAL "" OR number LESS oldest)
      set(oldest ${number})
    endif()
  endforeach()
  if(oldest STREQUAL "")
    set(oldest 75)
  endif()
  set(VITREL_CUDA_ARCH ${oldest} CACHE INTERNAL "GPU architecture of the CUDA backend's machine code")
  message(STATUS "Vitrel: CUDA backend with sm_${VITREL_CUDA_ARCH} machine code and compute_${VITREL_CUDA_ARCH} PTX "
                 "(CUDA ${CUDAToolkit_VERSION})")
else()
  message(STATUS "Vitrel: CPU backend only")
endif()

function(vitrel_add_kernels target)
  cmake_parse_arguments(ARG "CPU_ONLY" "" "SOURCES" ${ARGN})
  if(ARG_CPU_ONLY)
    target_compile_definitions(${target} PRIVATE VITREL_CPU_KERNELS_ONLY=1)
  endif()
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_kernels")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE)
    get_filename_component(stem "${source}" NAME_WE)

    # CPU form: a C++ unit that includes the kernel source. Its vector helpers
    # pass AVX-wide values, which GCC notes as an ABI change for the baseline
    # build (-Wpsabi); they are inlined into the unit's own entries, so no
    # call between separately compiled code ever passes them.
    set(cpu_unit "${out_dir}/${stem}.cpu.cpp")
    file(GENERATE OUTPUT "${cpu_unit}" CONTENT "#include \"${source}\"\n")
    target_sources(${target} PRIVATE "${cpu_unit}")
    set_source_files_properties("${cpu_unit}" TARGET_DIRECTORY ${target}
                                PROPERTIES COMPILE_OPTIONS "-ffp-contract=off;-Wno-psabi")

    if(VITREL_HAVE_CUDA AND NOT ARG_CPU_ONLY)
      set(object "${out_dir}/${stem}.cuda.o")
      set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
      add_custom_command(
        OUTPUT "${object}"
        COMMAND ${CMAKE_CUDA_COMPILER}
                -ccbin ${CMAKE_CXX_COMPILER}
                -std=c++17 -O3 -fmad=false
                -gencode arch=compute_${VITREL_CUDA_ARCH},code=sm_${VITREL_CUDA_ARCH}
                -gencode arch=compute_${VITREL_CUDA_ARCH},code=compute_${VITREL_CUDA_ARCH}
                -Xcompiler=-fPIC,-fvisibility=hidden,-fvisibility-inlines-hidden
                -DVITREL_HAVE_CUDA=1
                -I${PROJECT_SOURCE_DIR}/src
                "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
                -MD -MF "${object}.d"
                -c "${source}" -o "${object}"
        DEPENDS "${source}"
        DEPFILE "${object}.d"
        COMMENT "Building CUDA object ${stem}.cuda.o"
        COMMAND_EXPAND_LISTS
        VERBATIM)
      target_sources(${target} PRIVATE "${object}")
    endif()
  endforeach()
endfunction()
