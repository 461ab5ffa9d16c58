# The order of the game folders, lowest first: a folder includes only its own headers and those
# of folders before it. The screens sit on the match, never the reverse; the match, the fighters,
# the items and the stages tell the screens what happened through the bus or small listener
# interfaces instead of calling them.
#
# Run as a script (the test game_folders_include_downward does):
#   cmake -DSRC=src -P cmake/folder_order.cmake
# It fails naming each source that includes a later folder and is not among the exceptions.
set(GAME_FOLDER_ORDER net core data presentation services gear fighters arena items match flow ui)

# Upward includes that are still to be turned around, one "file folder" pair each. The list only
# shrinks: when an include goes, delete its line (a stale line is reported, not an error, so a
# branch that removes one merges cleanly with one that does not). It is empty: keep it so.
set(GAME_FOLDER_EXCEPTIONS)

if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()  # included for the lists only
endif()
cmake_minimum_required(VERSION 3.25)
if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<the src folder> -P folder_order.cmake")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

set(rank 0)
foreach(folder ${GAME_FOLDER_ORDER})
  set(RANK_${folder} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

set(faults "")
set(seen "")
foreach(folder ${GAME_FOLDER_ORDER})
  file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${SRC}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    set(targets "")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" target "${line}")
      if(DEFINED RANK_${target} AND RANK_${target} GREATER RANK_${folder})
        list(APPEND targets ${target})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES targets)
    foreach(target ${targets})
      list(APPEND seen "${source} ${target}")
      if(NOT "${source} ${target}" IN_LIST GAME_FOLDER_EXCEPTIONS)
        string(APPEND faults "\n  ${source} includes ${target}/, which comes after ${folder}/")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(exception ${GAME_FOLDER_EXCEPTIONS})
  if(NOT exception IN_LIST seen)
    message(STATUS "no longer needed, delete it from cmake/folder_order.cmake: ${exception}")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "game folders include downward only (order: ${GAME_FOLDER_ORDER}):${faults}")
endif()
message(STATUS "game folders include downward only")
