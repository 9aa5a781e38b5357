# Runs the scripted game headless and checks how it starts and ends.
execute_process(COMMAND ${GAME} frames 300 escape
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${out}\n${err}")
endif()
foreach(line "Sound Initialized!" "Loading->sounds\\casino.wav" "Sound Loaded #4")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing trace line '${line}' in:\n${out}")
  endif()
endforeach()
