# kalvoro_check_file_version(<version>): stops the configure step unless
# <version> is four decimal numbers of 0 to 65535 without leading zeros,
# as "1.0.0.0". The project version becomes the program file's version
# resource and its manifest's assemblyIdentity version; Windows refuses to
# start a program whose manifest has any other form (a side-by-side
# configuration error), though Wine starts it, and the resource compiler
# reads a leading zero as octal.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

function(kalvoro_check_file_version version)
  set(number "(0|[1-9][0-9]?[0-9]?[0-9]?[0-9]?)")
  if(NOT version MATCHES "^${number}\\.${number}\\.${number}\\.${number}$")
    message(FATAL_ERROR "The project version \"${version}\" is not four numbers of 0 to 65535 "
                        "(as 1.0.0.0): Windows would refuse to start the program.")
  endif()
  set(parts ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
  foreach(part IN LISTS parts)
    if(part GREATER 65535)
      message(FATAL_ERROR "The project version \"${version}\" has ${part}, over 65535: Windows "
                          "would refuse to start the program.")
    endif()
  endforeach()
endfunction()

# As a script, for the tests: cmake -D VERSION=<version> -P KalvoroVersion.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kalvoro_check_file_version("${VERSION}")
endif()
