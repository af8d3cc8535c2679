# Runs a script through the real executable, headless, in a fresh folder, and checks that it
# passes and leaves the state dump the script writes.
# cmake -DAPP=<kestrune-keys> -DSCRIPT=<file.kks> -DWORK=<scratch folder> -DDUMP=<dump file name>
#       -P RunScript.cmake
foreach(var APP SCRIPT WORK DUMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunScript.cmake needs -D${var}=...")
  endif()
endforeach()

# -DEXTRA="--developer ..." adds options to the run.
set(extra "")
if(DEFINED EXTRA)
  separate_arguments(extra UNIX_COMMAND "${EXTRA}")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/save")
execute_process(
  COMMAND "${APP}" --headless --quiet --seed 7 --script "${SCRIPT}" --save-dir "${WORK}/save" ${extra}
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "kestrune-keys exited with ${result}\nstdout:\n${out}\nstderr:\n${err}")
endif()
# Every thread the game started was joined before main returned (main names any that was not).
if(err MATCHES "threads still running at exit")
  message(FATAL_ERROR "kestrune-keys left threads running\nstderr:\n${err}")
endif()

set(dump "${WORK}/${DUMP}")
if(NOT EXISTS "${dump}")
  message(FATAL_ERROR "the script ran but wrote no ${dump}\nstderr:\n${err}")
endif()
file(READ "${dump}" text)
string(JSON objects ERROR_VARIABLE json_error GET "${text}" objects)
if(json_error)
  message(FATAL_ERROR "${dump} is not a state dump: ${json_error}")
endif()
string(JSON seed GET "${text}" seed)
if(NOT seed EQUAL 7)
  message(FATAL_ERROR "${dump} has seed ${seed}, expected 7")
endif()
message(STATUS "script passed: ${err}")
