# Runs the scripted game headless with the steps STEPS (a ;-list, default
# "frames 300 escape") and checks that its trace holds every line of EXPECT.
if(NOT STEPS)
  set(STEPS frames 300 escape)
endif()
if(NOT EXPECT)
  set(EXPECT "Sound Initialized!" "Loading->sounds\\casino.wav" "Sound Loaded #4")
endif()
execute_process(COMMAND ${GAME} ${STEPS}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${out}\n${err}")
endif()
foreach(line ${EXPECT})
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing trace line '${line}' in:\n${out}")
  endif()
endforeach()
