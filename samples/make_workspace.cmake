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
#
# Variables: OUT, SRC (this folder), RESOURCES (folder of the compiled resource files),
# HELP (folder of the help pages), FRMS_DB, DBF and CLIENTDOC (the tools).
foreach(var OUT SRC RESOURCES HELP FRMS_DB DBF CLIENTDOC)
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

# The finished workspace replaces the old one whole.
file(REMOVE_RECURSE ${OUT})
file(RENAME ${tmp} ${OUT})
