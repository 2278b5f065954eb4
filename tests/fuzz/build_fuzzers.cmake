# Configures and builds the fuzz targets with clang, then makes their seeds with the project's
# own writers: cmake -DSOURCE= -DBINARY= -DTOP= -DCLANGXX= [-DWERROR=ON] -DBUILD= -DMODEL_DIR=
# -DFRMS_DB= -DRESOURCES= -DGENERATED= [-DJOBS=] -P build_fuzzers.cmake. WERROR: warnings as
# errors, as in the main build; BUILD is the ordinary build; JOBS (or the environment's JOBS)
# how many compile at once. Also makes the (initially empty) folders the fuzzers add inputs to.
# Without WERROR the fuzz build keeps the setting it had (scripts/fuzz does not rebuild all for
# a setting the test suite chose).
set(werror "")
if(DEFINED WERROR)
  set(werror -DTAX_WERROR=${WERROR})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja
                        -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=${CLANGXX} -DTOP=${TOP}
                        ${werror}
                        -DMODEL_DIR=${MODEL_DIR} -DFRMS_DB=${FRMS_DB} -DRESOURCES=${RESOURCES}
                        -DGENERATED=${GENERATED}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring the fuzz targets failed")
endif()
set(parallel "")
if(NOT JOBS AND DEFINED ENV{JOBS})
  set(JOBS $ENV{JOBS})
endif()
if(JOBS)
  set(parallel -j ${JOBS})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} ${parallel} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
file(REMOVE_RECURSE ${BINARY}/seeds)
execute_process(COMMAND ${BINARY}/fuzz_make_seeds ${BINARY}/seeds ${BUILD} ${TOP}
                WORKING_DIRECTORY ${BINARY} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "making the seeds of the fuzz targets failed")
endif()
file(STRINGS ${TOP}/tests/fuzz/targets.txt targets REGEX "^[a-z]")
foreach(target ${targets})
  file(MAKE_DIRECTORY ${BINARY}/corpus_${target} ${BINARY}/seeds/${target})
endforeach()
