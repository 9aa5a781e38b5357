# The pay report's long-run return for each bet, read from the committed
# report (docs/par/par-report.md) into a header, so the statistics card shows
# the report's own figures: regenerating the report updates them.
set(TORVEL_PAR_REPORT ${PROJECT_SOURCE_DIR}/docs/par/par-report.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TORVEL_PAR_REPORT})
file(STRINGS ${TORVEL_PAR_REPORT} rows ENCODING UTF-8 REGEX "^[|] [1-3] [|] [0-9,]+ [|] [0-9.]+% ")
set(returns "")
foreach(row ${rows})
  # | bet | spins | hit frequency | pays more | RTP, jackpot at 1000 | ...
  string(REGEX MATCH "^[|] ([1-3]) [|][^|]+[|][^|]+[|][^|]+[|] ([0-9.]+)% " matched "${row}")
  if(NOT matched)
    continue()
  endif()
  list(APPEND returns "${CMAKE_MATCH_2}")
endforeach()
list(LENGTH returns count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "${TORVEL_PAR_REPORT}: expected the return to the player for bets 1 to 3, found ${count}")
endif()
list(GET returns 0 TORVEL_RTP_1)
list(GET returns 1 TORVEL_RTP_2)
list(GET returns 2 TORVEL_RTP_3)
set(TORVEL_GENERATED_INCLUDE ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/par_figures.h.in ${TORVEL_GENERATED_INCLUDE}/generated/par_figures.h @ONLY)
