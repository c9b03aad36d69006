# cmake -DFILES=<list file> -DSTAMP=<stamp> -P KalvoroIncludeCheck.cmake
# Fails, naming each one, when an include directive of a file that <list
# file> names (one path a line) spells its path with "..": such an include
# reaches around the layers' include roots (cmake/KalvoroTargets.cmake).
# Touches <stamp> when there is none.
file(STRINGS ${FILES} files)
set(found "")
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include(_next)?[ \t]*[<\"][^\">]*\\.\\.")
  foreach(line IN LISTS includes)
    string(STRIP "${line}" line)
    list(APPEND found "${file}: error: ${line}: an include with '..' in it reaches around the layers' include roots")
  endforeach()
endforeach()
if(found)
  # One line each, unwrapped, as a compiler's diagnostics.
  foreach(line IN LISTS found)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}")
  endforeach()
  message(FATAL_ERROR "includes spelled with '..' (above)")
endif()
file(TOUCH ${STAMP})
