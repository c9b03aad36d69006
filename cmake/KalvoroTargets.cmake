# Flags shared by the project's own targets. Applied per target, never
# through the global CMAKE_CXX_FLAGS.
function(kalvoro_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wconversion -Wsign-conversion -Werror
    # The arithmetic relies on every rounding happening exactly where the
    # code stores a value: no contraction into fused multiply-adds.
    -ffp-contract=off)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# kalvoro_layer_headers(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>...)
# Lets <target> (and, unless PRIVATE, what links it) include the headers of
# each <folder> as "<folder>/name.h", and those of no other folder. Every
# folder gets an include root of its own in the build tree, holding only a
# link to that folder (a copy of its headers where the file system has no
# links), so that a layer sees exactly the headers of the layers it links:
# a calc/ file that includes "model/scale.h" does not compile.
function(kalvoro_layer_headers target scope)
  foreach(folder IN LISTS ARGN)
    string(REPLACE "/" "_" root_name ${folder})
    set(root ${PROJECT_BINARY_DIR}/layers/${root_name})
    set(entry ${root}/${folder})
    if(NOT EXISTS ${entry})
      cmake_path(GET entry PARENT_PATH parent)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${entry} SYMBOLIC RESULT failed)
      if(failed)
        # configure_file copies again whenever a header changes.
        file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR}/${folder} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
        foreach(header IN LISTS headers)
          configure_file(${PROJECT_SOURCE_DIR}/${folder}/${header} ${entry}/${header} COPYONLY)
        endforeach()
      endif()
    endif()
    target_include_directories(${target} ${scope} ${root})
  endforeach()
endfunction()

# The program's own compile flags (its variants of the libraries and its
# own sources). The program runs on one thread, so a function-local static
# needs no guard (a guard would link the thread library and the terminate
# handler).
set(KALVORO_PROGRAM_FLAGS -fno-exceptions -fno-rtti -fno-threadsafe-statics -ffunction-sections
    -fdata-sections)

# The links of <library> given to <variant>, each project library replaced
# by its variant.
function(_kalvoro_link_variants library variant)
  foreach(property IN LISTS ARGN)
    get_target_property(links ${library} ${property})
    if(NOT links)
      continue()
    endif()
    set(mapped "")
    foreach(link IN LISTS links)
      if(TARGET ${link}_program)
        list(APPEND mapped ${link}_program)
      else()
        list(APPEND mapped ${link})
      endif()
    endforeach()
    set_property(TARGET ${variant} PROPERTY ${property} ${mapped})
  endforeach()
endfunction()

# kalvoro_program_variant(<library>): <library>_program, the same sources
# built for the shipped program only: no exception handling and no run-time
# type information, so the program links none of the C++ runtime's exception
# machinery (unwinder, personality, terminate handler and its demangler,
# exception classes). The test programs link <library> itself, which keeps
# both: they throw from the out-of-memory handler through the library code.
# Each function and object in a section of its own, so that the program's
# link (--gc-sections) leaves out what only the tests call, and whatever
# that would have pulled in from the runtime.
# Call once every source of <library> and of the project libraries it links
# has been added.
function(kalvoro_program_variant library)
  set(variant ${library}_program)
  get_target_property(type ${library} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    # Header-only: the same usage requirements, with the variants linked.
    add_library(${variant} INTERFACE)
    foreach(property IN ITEMS INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS
                              INTERFACE_COMPILE_FEATURES)
      get_target_property(value ${library} ${property})
      if(value)
        set_property(TARGET ${variant} PROPERTY ${property} ${value})
      endif()
    endforeach()
    _kalvoro_link_variants(${library} ${variant} INTERFACE_LINK_LIBRARIES)
    return()
  endif()
  get_target_property(dir ${library} SOURCE_DIR)
  get_target_property(sources ${library} SOURCES)
  set(absolute "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
    list(APPEND absolute ${path})
  endforeach()
  add_library(${variant} STATIC ${absolute})
  foreach(property IN ITEMS INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS
                            COMPILE_FEATURES INTERFACE_INCLUDE_DIRECTORIES
                            INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_FEATURES)
    get_target_property(value ${library} ${property})
    if(value)
      set_property(TARGET ${variant} PROPERTY ${property} ${value})
    endif()
  endforeach()
  _kalvoro_link_variants(${library} ${variant} LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
  target_compile_options(${variant} PRIVATE ${KALVORO_PROGRAM_FLAGS})
endfunction()
