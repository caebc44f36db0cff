# Runs FUZZER for SECONDS seconds, starting from the seed folder SEEDS.
# libFuzzer writes the inputs it finds into its first corpus folder, so that is
# a fresh scratch folder under WORK_DIR and the checked-in seeds stay as they
# are; a crashing input is saved under WORK_DIR as well.

set(scratch ${WORK_DIR}/corpus)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${scratch})

execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -artifact_prefix=${WORK_DIR}/ ${scratch} ${SEEDS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); see ${WORK_DIR} for the input")
endif()
