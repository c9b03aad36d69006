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

# Copy each layer's headers into its include root instead of linking them
# (the fallback where the file system has no symbolic links).
option(KALVORO_COPY_HEADERS "Copy the layers' headers into their include roots instead of linking them" OFF)

# kalvoro_layer_headers(<target> <PUBLIC|PRIVATE|INTERFACE> <entry>...)
# Lets <target> (and, unless PRIVATE, what links it) include the headers of
# each <entry> as "<folder>/name.h", and no other header of the project. An
# entry is a folder (all of its headers) or one header, "<folder>/name.h"
# (that header alone). Every entry has an include root of its own in the
# build tree: a real folder <root>/<folder> that holds a link to each of the
# entry's headers and nothing else. So a layer sees the headers of what it
# links and no other: a calc/ file that includes "model/scale.h" does not
# compile, nor one that includes "calc/../model/scale.h" (<root>/calc/.. is
# the root, which holds no model/).
# The headers are globbed with CONFIGURE_DEPENDS: a header added or removed
# later makes the next build configure again, which brings every root up to
# date. Where the file system has no symbolic links, or with
# KALVORO_COPY_HEADERS, the headers are copied instead, and a changed header
# makes the next build configure again and copy it anew.
function(kalvoro_layer_headers target scope)
  foreach(entry IN LISTS ARGN)
    _kalvoro_header_root(${entry} root)
    target_include_directories(${target} ${scope} ${root})
  endforeach()
endfunction()

# The include root of <entry> in <out>, made (once per configuration) with
# exactly the entry's headers.
function(_kalvoro_header_root entry out)
  string(MAKE_C_IDENTIFIER ${entry} root_name)
  set(root ${PROJECT_BINARY_DIR}/layers/${root_name})
  set(${out} ${root} PARENT_SCOPE)
  get_property(made GLOBAL PROPERTY KALVORO_HEADER_ROOT_${root_name})
  if(made)
    return()
  endif()
  set_property(GLOBAL PROPERTY KALVORO_HEADER_ROOT_${root_name} TRUE)

  if(entry MATCHES "\\.h$")
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${entry})
      message(FATAL_ERROR "kalvoro_layer_headers: no header ${entry}")
    endif()
    cmake_path(GET entry PARENT_PATH folder)
    cmake_path(GET entry FILENAME headers)
  else()
    set(folder ${entry})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "kalvoro_layer_headers: no folder ${folder}")
    endif()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${folder}
         ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  endif()

  set(dir ${root}/${folder})
  if(IS_SYMLINK ${dir})
    # An older build tree linked the whole folder.
    file(REMOVE ${dir})
  endif()
  file(MAKE_DIRECTORY ${dir})
  # What is no longer a header of the entry goes.
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  foreach(name IN LISTS present)
    if(NOT name IN_LIST headers)
      file(REMOVE_RECURSE ${dir}/${name})
    endif()
  endforeach()
  foreach(name IN LISTS headers)
    set(source ${PROJECT_SOURCE_DIR}/${folder}/${name})
    set(entry_path ${dir}/${name})
    set_property(GLOBAL APPEND PROPERTY KALVORO_LAYER_HEADER_FILES ${source})
    if(NOT KALVORO_COPY_HEADERS)
      if(IS_SYMLINK ${entry_path})
        file(READ_SYMLINK ${entry_path} target_path)
        if(target_path STREQUAL source)
          continue()
        endif()
      endif()
      file(REMOVE ${entry_path})
      file(CREATE_LINK ${source} ${entry_path} SYMBOLIC RESULT failed)
      if(NOT failed)
        continue()
      endif()
    endif()
    # A copy; a change to the header makes the next build configure again.
    if(IS_SYMLINK ${entry_path})
      file(REMOVE ${entry_path})
    endif()
    file(COPY_FILE ${source} ${entry_path} ONLY_IF_DIFFERENT)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  endforeach()
endfunction()

# The program's own compile flags (its builds of the libraries and its own
# sources). The program runs on one thread, so a function-local static
# needs no guard (a guard would link the thread library and the terminate
# handler).
set(KALVORO_PROGRAM_FLAGS -fno-exceptions -fno-rtti -fno-threadsafe-statics -ffunction-sections
    -fdata-sections)

# kalvoro_program_links(<executable>): <executable> is a shipped program.
# Each project library it links, directly or through other libraries, is
# linked as <library>_program instead: the same sources built once more for
# the programs only, without exception handling and run-time type
# information, so the program links none of the C++ runtime's exception
# machinery (unwinder, personality, terminate handler and its demangler,
# exception classes). The test programs link <library> itself, which keeps
# both: they throw from the out-of-memory handler through the library code.
# Each function and object in a section of its own, so that the program's
# link (--gc-sections) leaves out what only the tests call, and whatever
# that would have pulled in from the runtime.
# The <library>_program targets are made after every CMakeLists.txt has
# been read (a deferred call of the top-level directory), from the
# libraries as they are then: a source, flag or link added to a library
# anywhere, at any point of the configuration, is in the program's build of
# it too. A source's own compile options apply to both builds; those in its
# KALVORO_PROGRAM_COMPILE_OPTIONS property to the program's only.
function(kalvoro_program_links executable)
  set_property(GLOBAL APPEND PROPERTY KALVORO_PROGRAMS ${executable})
endfunction()

# Whether <target> is a library of this project (not imported, not an alias,
# defined in the source tree).
function(_kalvoro_project_library target out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  get_target_property(aliased ${target} ALIASED_TARGET)
  get_target_property(type ${target} TYPE)
  get_target_property(dir ${target} SOURCE_DIR)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${dir}" in_tree)
  if(NOT imported AND NOT aliased AND in_tree
     AND type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY)$")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# The project libraries that <target> links, directly (its own links) or
# through the libraries it links.
function(_kalvoro_link_closure target out)
  set(found "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    set(links "")
    foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${current} ${property})
      if(value)
        list(APPEND links ${value})
      endif()
    endforeach()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      _kalvoro_project_library("${link}" is_library)
      if(is_library AND NOT link IN_LIST found)
        list(APPEND found ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# <links> with each library of <libraries> replaced by its program build.
function(_kalvoro_map_links links libraries out)
  set(mapped "")
  foreach(link IN LISTS links)
    set(name "${link}")
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" name "${name}")
    if(name IN_LIST libraries)
      string(REPLACE "${name}" "${name}_program" link "${link}")
    endif()
    list(APPEND mapped "${link}")
  endforeach()
  set(${out} "${mapped}" PARENT_SCOPE)
endfunction()

# The target properties that make a library's objects and usage. A library's
# build for the program takes each of them as the library has it.
set(_KALVORO_BUILD_PROPERTIES
  COMPILE_DEFINITIONS COMPILE_FEATURES COMPILE_FLAGS COMPILE_OPTIONS INCLUDE_DIRECTORIES
  PRECOMPILE_HEADERS CXX_STANDARD CXX_STANDARD_REQUIRED CXX_EXTENSIONS CXX_VISIBILITY_PRESET
  VISIBILITY_INLINES_HIDDEN POSITION_INDEPENDENT_CODE INTERPROCEDURAL_OPTIMIZATION
  STATIC_LIBRARY_OPTIONS)
set(_KALVORO_USAGE_PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_FEATURES INTERFACE_COMPILE_OPTIONS
  INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES INTERFACE_LINK_OPTIONS
  INTERFACE_LINK_DIRECTORIES INTERFACE_POSITION_INDEPENDENT_CODE INTERFACE_SOURCES
  INTERFACE_PRECOMPILE_HEADERS)
# A source's own properties that make its object.
set(_KALVORO_SOURCE_PROPERTIES
  COMPILE_DEFINITIONS COMPILE_FLAGS COMPILE_OPTIONS INCLUDE_DIRECTORIES OBJECT_DEPENDS
  HEADER_FILE_ONLY SKIP_PRECOMPILE_HEADERS)

# In _kalvoro_program_build: copies to ${variant} those of the properties
# named in the list <properties> that ${library} sets, and its
# <links_property> with each project library mapped to its program build.
macro(_kalvoro_copy_target properties links_property)
  foreach(property IN LISTS ${properties})
    get_target_property(value ${library} ${property})
    if(NOT value STREQUAL "value-NOTFOUND")
      set_property(TARGET ${variant} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  get_target_property(links ${library} ${links_property})
  if(links)
    _kalvoro_map_links("${links}" "${libraries}" mapped)
    set_property(TARGET ${variant} PROPERTY ${links_property} "${mapped}")
  endif()
endmacro()

# <library>_program from <library> as it is now, linking the program builds
# of <libraries>.
function(_kalvoro_program_build library libraries)
  set(variant ${library}_program)
  get_target_property(type ${library} TYPE)
  get_target_property(dir ${library} SOURCE_DIR)
  if(type STREQUAL "INTERFACE_LIBRARY")
    add_library(${variant} INTERFACE)
  else()
    get_target_property(sources ${library} SOURCES)
    set(absolute "")
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        message(FATAL_ERROR "${library}: the program's build of it cannot take the source ${source}")
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
      list(APPEND absolute ${path})
      # The source's own options, as its library's folder gives them, and
      # those for the program's build.
      foreach(property IN LISTS _KALVORO_SOURCE_PROPERTIES)
        get_source_file_property(value ${path} DIRECTORY ${dir} ${property})
        if(NOT value STREQUAL "NOTFOUND")
          set_property(SOURCE ${path} PROPERTY ${property} "${value}")
        endif()
      endforeach()
      get_source_file_property(program_options ${path} DIRECTORY ${dir}
                               KALVORO_PROGRAM_COMPILE_OPTIONS)
      if(program_options)
        set_property(SOURCE ${path} APPEND PROPERTY COMPILE_OPTIONS ${program_options})
      endif()
    endforeach()
    string(REPLACE "_LIBRARY" "" kind ${type})
    add_library(${variant} ${kind} ${absolute})
    _kalvoro_copy_target(_KALVORO_BUILD_PROPERTIES LINK_LIBRARIES)
    target_compile_options(${variant} PRIVATE ${KALVORO_PROGRAM_FLAGS})
  endif()
  _kalvoro_copy_target(_KALVORO_USAGE_PROPERTIES INTERFACE_LINK_LIBRARIES)
endfunction()

function(_kalvoro_make_program_builds)
  get_property(programs GLOBAL PROPERTY KALVORO_PROGRAMS)
  set(libraries "")
  foreach(program IN LISTS programs)
    _kalvoro_link_closure(${program} closure)
    list(APPEND libraries ${closure})
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  foreach(library IN LISTS libraries)
    _kalvoro_program_build(${library} "${libraries}")
  endforeach()
  foreach(program IN LISTS programs)
    get_target_property(links ${program} LINK_LIBRARIES)
    _kalvoro_map_links("${links}" "${libraries}" mapped)
    set_property(TARGET ${program} PROPERTY LINK_LIBRARIES "${mapped}")
  endforeach()
endfunction()

# The targets defined in `dir` and below it.
function(_kalvoro_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _kalvoro_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# No include of the project spells a path with "..": the include roots hold
# one layer each, but a quoted include is first looked up beside the file
# that includes it, so "../model/scale.h" in a calc/ file would reach around
# them. Every source of the project's targets and every header of the
# layers is read (cmake/KalvoroIncludeCheck.cmake) before anything is
# compiled, and again whenever one of them changes; a target whose
# KALVORO_INCLUDE_PROBE property is set is checked on its own, when it is
# built.
function(_kalvoro_include_checks)
  _kalvoro_targets_below(${PROJECT_SOURCE_DIR} targets)
  get_property(headers GLOBAL PROPERTY KALVORO_LAYER_HEADER_FILES)
  set(checked "")
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${dir}" in_tree)
    get_target_property(type ${target} TYPE)
    if(NOT in_tree OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(files "")
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "^\\$<")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
        if(EXISTS ${path})
          list(APPEND files ${path})
        endif()
      endif()
    endforeach()
    get_target_property(probe ${target} KALVORO_INCLUDE_PROBE)
    if(probe)
      _kalvoro_include_check(${target}_include_check "${files}")
      add_dependencies(${target} ${target}_include_check)
    else()
      list(APPEND headers ${files})
      list(APPEND checked ${target})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  list(SORT headers)
  _kalvoro_include_check(kalvoro_include_check "${headers}")
  foreach(target IN LISTS checked)
    add_dependencies(${target} kalvoro_include_check)
  endforeach()
endfunction()

function(_kalvoro_include_check name files)
  set(list_file ${PROJECT_BINARY_DIR}/include-checks/${name}.files)
  set(stamp ${PROJECT_BINARY_DIR}/include-checks/${name}.stamp)
  list(JOIN files "\n" content)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${content}\n" @ONLY)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFILES=${list_file} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/KalvoroIncludeCheck.cmake
    DEPENDS ${files} ${list_file} ${PROJECT_SOURCE_DIR}/cmake/KalvoroIncludeCheck.cmake
    COMMENT "Checking the include spellings (${name})"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${stamp})
endfunction()

# After every CMakeLists.txt of the tree.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _kalvoro_make_program_builds)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _kalvoro_include_checks)
