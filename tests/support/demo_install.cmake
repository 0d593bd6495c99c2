# cmake -D MKDEMO=torv-mkdemo -D DIR=FOLDER -P demo_install.cmake: FOLDER
# holds what torv-mkdemo writes and nothing else.
file(REMOVE_RECURSE ${DIR})
execute_process(COMMAND ${MKDEMO} ${DIR} RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "${MKDEMO} ${DIR} failed (${_result})")
endif()
