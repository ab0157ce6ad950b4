# Makes the demo card that the program opens when it is given no card:
# a sparse 2.2 GiB image in the recorder's layout, as a card in use looks
# after a day of driving through Taipei: five groups of recordings with
# their GPS tracks and G-sensor data, one of them locked by a knock, the
# last recording cut short with no frames (shown damaged), and three slots
# never recorded since the card was formatted. A drive table lists it.
#   cmake -DSIM=<recorder-sim> -DOUT_DIR=<folder> -P MakeDemoCard.cmake
# Slots get real recordings when the simulator can make them (it needs
# ffmpeg); otherwise they keep the bare headers of formatted slots.

set(image ${OUT_DIR}/demo-card.img)
set(table ${OUT_DIR}/demo-drives.txt)
set(work ${OUT_DIR}/demo-card.d)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# Where each drive starts: latitude, longitude, heading.
set(morning 25.037841,121.548657,40)
set(errand 25.047800,121.517000,200)
set(lunch 25.033000,121.565400,95)
set(evening 25.041800,121.543600,310)

# position|start (card time)|extra arguments. Recordings of one drive
# follow each other without a gap and continue its track.
set(recordings
  "0|2024-05-17 08:30:00|--seconds 5 --group 1 --drive ${morning}"
  "1|2024-05-17 08:30:05|--seconds 5 --group 1 --drive ${morning} --drive-offset 5"
  "2|2024-05-17 08:30:10|--seconds 5 --group 1 --drive ${morning} --drive-offset 10"
  "3|2024-05-17 09:15:40|--seconds 4 --group 2 --drive ${errand} --jolt 2"
  "4|2024-05-17 09:15:44|--seconds 4 --group 2 --drive ${errand} --drive-offset 4"
  "5|2024-05-17 12:05:10|--seconds 4 --group 3 --drive ${lunch}"
  "6|2024-05-17 12:05:14|--seconds 4 --group 3 --drive ${lunch} --drive-offset 4"
  "7|2024-05-17 17:42:00|--seconds 4 --group 4 --drive ${evening}"
  "8|2024-05-17 17:42:04|--seconds 1 --group 4 --variant empty")
set(never_recorded 9 10 11)
# The knock locked both recordings of the errand.
set(locks --lock 3=0x02 --lock 4=0x02)

# The simulator makes the recordings side by side: execute_process runs
# its commands at once (as a pipeline, though none of them reads or writes
# the standard streams).
set(commands)
set(slot_args)
foreach(spec ${recordings})
  string(REPLACE "|" ";" fields "${spec}")
  list(GET fields 0 pos)
  list(GET fields 1 start)
  list(GET fields 2 extra)
  separate_arguments(extra UNIX_COMMAND "${extra}")
  list(APPEND commands COMMAND ${SIM} recording ${work}/slot${pos} --start ${start} ${extra})
  list(APPEND slot_args --slot-file ${pos}=${work}/slot${pos})
endforeach()
execute_process(${commands} RESULTS_VARIABLE results OUTPUT_QUIET ERROR_VARIABLE err)
foreach(rc ${results})
  if(NOT rc EQUAL 0)
    message(STATUS "demo card: no recordings in its slots (the simulator made none: ${err})")
    set(slot_args)
    break()
  endif()
endforeach()

set(empty_args)
foreach(pos ${never_recorded})
  list(APPEND empty_args --empty-slot ${pos})
endforeach()

execute_process(COMMAND ${SIM} card ${work}/card.img --sectors 4613734 --files 12 ${locks}
                        --manifest ${work}/card.json ${slot_args} ${empty_args}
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
