# Builds the sample workspace afresh (cmake -P, called by samples/CMakeLists.txt):
#
#   <OUT>/Q7K_SYS.ini, Q7K_USR.ini   the shared settings, one directory above the program's
#                                    working directory
#   <OUT>/temp/                      the temporary files ([Path] TempFiles)
#   <OUT>/efile/                     the program's working directory:
#       efile.ini                    [Path], [EFile] and [Resources]
#       resource/efile.rse, .rsf     the compiled resource files
#       frms.db                      the forms database
#       batch.dbf ... rst.dbf        the nine bookkeeping tables, empty (tools/dbf)
#       Batch/ Received/ Clients/    the folders of [Path]; Clients holds the sample client
#                                    documents written by tools/clientdoc
#       datapac.tel                  the Datapac access numbers
#       help/                        the help pages
#   <OUT>/lastyear/                  last year's client files for the roll-forward, written by
#                                    tools/oldclient from lastyear/*.txt (NAME.94), the model's
#                                    resource libraries beside them, and tessaro.lst naming the
#                                    files
#   <OUT>/tessaro/                   tessaro's working folder: its Q7K_SYS.ini and Q7K_USR.ini,
#                                    its code tables TESSARO.RES (English) and TESSAROF.RES (French), the libraries,
#                                    frms.db, the same last year's files, tessaro.lst naming
#                                    them, and NEW/ for the new documents
#
# Variables: OUT, SRC (this folder), RESOURCES (folder of the compiled resource files),
# HELP (folder of the help pages), FRMS_DB, DBF, CLIENTDOC and OLDCLIENT (the tools), MODEL
# (folder of the libraries generated from the return model).
foreach(var OUT SRC RESOURCES HELP FRMS_DB DBF CLIENTDOC OLDCLIENT MODEL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_workspace.cmake: ${var} is not set")
  endif()
endforeach()

set(tmp ${OUT}.new)
file(REMOVE_RECURSE ${tmp})
set(work ${tmp}/efile)
file(MAKE_DIRECTORY ${tmp}/temp ${work}/resource ${work}/Batch ${work}/Received ${work}/Clients
     ${work}/help)

file(COPY ${SRC}/Q7K_SYS.ini ${SRC}/Q7K_USR.ini DESTINATION ${tmp})
file(COPY ${SRC}/efile.ini ${SRC}/datapac.tel ${FRMS_DB} DESTINATION ${work})
file(COPY ${RESOURCES}/efile.rse ${RESOURCES}/efile.rsf DESTINATION ${work}/resource)
file(GLOB pages ${HELP}/*.html)
file(COPY ${pages} DESTINATION ${work}/help)

execute_process(COMMAND ${DBF} create ${work} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dbf create failed (${rc})")
endif()

file(GLOB docs ${SRC}/clients/*.txt)
foreach(doc ${docs})
  get_filename_component(name ${doc} NAME_WE)
  execute_process(COMMAND ${CLIENTDOC} write ${doc} ${work}/Clients/${name}.95 RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "clientdoc write ${doc} failed (${rc})")
  endif()
endforeach()

set(old ${tmp}/lastyear)
file(MAKE_DIRECTORY ${old})
file(GLOB libraries ${MODEL}/*.RES)
file(COPY ${libraries} DESTINATION ${old})
file(GLOB descriptions ${SRC}/lastyear/*.txt)
set(list "")
foreach(description ${descriptions})
  get_filename_component(name ${description} NAME_WE)
  execute_process(COMMAND ${OLDCLIENT} --library ${MODEL}/QB1D.RES -o ${old}/${name}.94
                          ${description} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "oldclient ${description} failed (${rc})")
  endif()
  string(APPEND list "${name}.94\n")
endforeach()
file(WRITE ${old}/tessaro.lst "${list}")

set(roll ${tmp}/tessaro)
file(MAKE_DIRECTORY ${roll}/NEW)
file(COPY ${SRC}/tessaro/Q7K_SYS.ini ${SRC}/tessaro/Q7K_USR.ini ${RESOURCES}/TESSARO.RES
          ${RESOURCES}/TESSAROF.RES ${FRMS_DB} ${libraries} DESTINATION ${roll})
file(GLOB rolled ${old}/*.94)
file(COPY ${rolled} ${old}/tessaro.lst DESTINATION ${roll})

# The finished workspace replaces the old one whole.
file(REMOVE_RECURSE ${OUT})
file(RENAME ${tmp} ${OUT})
