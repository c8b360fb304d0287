# The probe on the small deck that make_probe_deck made in DECK_FOLDER, run by
# CTest: every figure in its order, the original files left as they were; and
# the wrong calls, each refused with one line and exit code 1.
#   cmake -DPROBE=<deck_probe> -DDECK_FOLDER=<folder> -P deck_probe_check.cmake

set(deck ${DECK_FOLDER}/PROBE.KDS)
set(data ${DECK_FOLDER}/PROBE.KDD)
file(SHA256 ${deck} deck_before)
file(SHA256 ${data} data_before)
execute_process(COMMAND ${PROBE} ${deck} 2 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(figures "load_median_us=[0-9]+\nload_min_us=[0-9]+\nread_limit_median_us=[0-9]+\nreopen_median_us=[0-9]+\n")
string(APPEND figures "durable_limit_median_us=[0-9]+\nfresh_load_us=[0-9]+\npairs=40\n")
if(NOT rc EQUAL 0 OR NOT out MATCHES "^${figures}$" OR NOT err STREQUAL "")
  message(FATAL_ERROR "deck_probe ${deck} 2: exit ${rc}\n${out}${err}")
endif()
file(SHA256 ${deck} deck_after)
file(SHA256 ${data} data_after)
if(NOT deck_before STREQUAL deck_after OR NOT data_before STREQUAL data_after)
  message(FATAL_ERROR "deck_probe changed the deck it was given")
endif()

# Each case: the arguments (","-separated, "-" for none) and the start of the message.
file(WRITE ${DECK_FOLDER}/NOTES.TXT "not a deck\n")
set(cases
  "-|usage: deck_probe DECK RUNS"
  "${deck}|usage: deck_probe DECK RUNS"
  "${deck},2,3|usage: deck_probe DECK RUNS"
  "${DECK_FOLDER}/MISSING.KDS,2|deck_probe: ${DECK_FOLDER}/MISSING.KDS: no such file"
  "${DECK_FOLDER}/NOTES.TXT,2|deck_probe: ${DECK_FOLDER}/NOTES.TXT is not a .KDS deck file"
  "${DECK_FOLDER},2|deck_probe: ${DECK_FOLDER} is not a .KDS deck file"
  "${deck},0|deck_probe: RUNS must be a whole number"
  "${deck},two|deck_probe: RUNS must be a whole number"
  "${deck},2x|deck_probe: RUNS must be a whole number")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 args)
  list(GET parts 1 expected)
  string(REPLACE "," ";" args "${args}")
  if(args STREQUAL "-")
    set(args "")
  endif()
  execute_process(COMMAND ${PROBE} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "${expected}" at)
  string(REGEX MATCHALL "\n" ends "${err}")
  list(LENGTH ends lines)
  if(NOT rc EQUAL 1 OR NOT at EQUAL 0 OR NOT lines EQUAL 1 OR NOT out STREQUAL "")
    message(FATAL_ERROR "deck_probe ${args}: exit ${rc}, expected 1 and \"${expected}...\"\n${out}${err}")
  endif()
endforeach()
