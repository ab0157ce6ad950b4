# Makes the demo card that the program opens when it is given no card:
# a sparse 2.2 GiB image in the recorder's layout with a few recordings,
# and a drive table that lists it.
#   cmake -DSIM=<recorder-sim> -DOUT_DIR=<folder> -P MakeDemoCard.cmake
# Slots get real recordings when the simulator can make them (it needs
# ffmpeg); otherwise they keep the bare headers of formatted slots.

set(image ${OUT_DIR}/demo-card.img)
set(table ${OUT_DIR}/demo-drives.txt)
set(work ${OUT_DIR}/demo-card.d)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# position, start (card time), extra arguments
set(recordings
  "0|2024-05-17 08:30:00|--seconds 3 --group 1"
  "1|2024-05-17 08:30:03|--seconds 3 --group 1 --views 2"
  "2|2024-05-17 09:15:40|--seconds 2 --group 2"
  "3|2024-05-17 09:16:00|--seconds 1 --group 2 --variant empty")

set(slot_args)
foreach(spec ${recordings})
  string(REPLACE "|" ";" fields "${spec}")
  list(GET fields 0 pos)
  list(GET fields 1 start)
  list(GET fields 2 extra)
  separate_arguments(extra UNIX_COMMAND "${extra}")
  execute_process(COMMAND ${SIM} recording ${work}/slot${pos} --start ${start} ${extra}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(STATUS "demo card: no recordings in its slots (the simulator made none: ${err})")
    set(slot_args)
    break()
  endif()
  list(APPEND slot_args --slot-file ${pos}=${work}/slot${pos})
endforeach()

execute_process(COMMAND ${SIM} card ${work}/card.img --sectors 4613734 --files 6 --lock 1=0x02
                        --manifest ${work}/card.json ${slot_args}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "demo card: the recorder simulator failed: ${err}")
endif()
# The simulator writes the slots' zero bytes too; give them back as holes.
find_program(FALLOCATE fallocate)
if(FALLOCATE)
  execute_process(COMMAND ${FALLOCATE} --dig-holes ${work}/card.img RESULT_VARIABLE ignored)
endif()

file(RENAME ${work}/card.img ${image})
file(REMOVE_RECURSE ${work})
file(WRITE ${table} "# The demo card, made by the build.\nE 0 \"${image}\"\n")
