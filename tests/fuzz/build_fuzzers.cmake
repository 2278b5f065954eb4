# Configures and builds the fuzz targets with clang: cmake -DSOURCE= -DBINARY= -DTOP= -DCLANGXX=
# [-DWERROR=ON] -P build_fuzzers.cmake (WERROR: warnings as errors, as in the main build). Also makes the (initially empty) folders the fuzzers add inputs to.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja
                        -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=${CLANGXX} -DTOP=${TOP}
                        -DTAX_WERROR=${WERROR}
                        -DMODEL_DIR=${MODEL_DIR} -DGENERATED=${GENERATED}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring the fuzz targets failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
file(MAKE_DIRECTORY ${BINARY}/corpus_dcl_explode ${BINARY}/corpus_archive_reader
     ${BINARY}/corpus_client_file_load)
