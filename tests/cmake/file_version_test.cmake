# The configure step's rule for the project version (cmake/KalvoroVersion.cmake):
# each version below is checked in a cmake process of its own, as a configure
# would check it, and must pass or stop as the table says.
# Usage: cmake -P file_version_test.cmake
cmake_minimum_required(VERSION 3.25)
set(check ${CMAKE_CURRENT_LIST_DIR}/../../cmake/KalvoroVersion.cmake)
set(good 1.0.0.0 0.0.0.0 65535.65535.65535.65535 2.10.300.4000)
set(bad 1.0.0 1.0.0.0.0 1.0.0.65536 99999.0.0.0 1.0.0.999999 99999999999999999999.0.0.0
        1.0.0.-1 1.0.0.a 01.0.0.0 1..0.0 1.0.0.0-rc1 " 1.0.0.0" "")
set(failures 0)
foreach(expected IN ITEMS good bad)
  foreach(version IN LISTS ${expected})
    execute_process(COMMAND ${CMAKE_COMMAND} "-DVERSION=${version}" -P ${check}
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE message)
    string(REGEX REPLACE "[ \n]+" " " message "${message}")  # unwrapped
    if(expected STREQUAL "good" AND NOT status EQUAL 0)
      message(SEND_ERROR "\"${version}\" was refused: ${message}")
    elseif(expected STREQUAL "bad" AND status EQUAL 0)
      message(SEND_ERROR "\"${version}\" was taken")
    elseif(expected STREQUAL "bad" AND NOT message MATCHES "Windows would refuse to start the program")
      message(SEND_ERROR "\"${version}\" stopped without the reason: ${message}")
    endif()
  endforeach()
endforeach()
