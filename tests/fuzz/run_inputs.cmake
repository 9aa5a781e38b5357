# Runs a fuzz target once over every seed and every kept finding.
file(GLOB seeds ${SEEDS}/*)
file(GLOB findings ${FINDINGS}/*)
set(inputs ${seeds} ${findings})
if(NOT seeds)
  message(FATAL_ERROR "no seeds in ${SEEDS}: run tests/fuzz/make_corpus.py first")
endif()
execute_process(COMMAND ${TARGET} ${inputs}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fuzz_${NAME} failed (${status}):\n${out}\n${err}")
endif()
list(LENGTH inputs count)
message(STATUS "fuzz_${NAME}: ${count} inputs ran clean")
