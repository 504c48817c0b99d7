# Makes the zip, the installer and SHA256SUMS in OUT from the files in STAGE. The build's
# package/package.cmake sets the rest (the names, the release date, the tools) and includes
# this; the target windows-package runs it on package/stage, and a test again on a copy:
#   cmake -DSTAGE=DIR -DOUT=DIR -P package/package.cmake
file(REAL_PATH "${STAGE}" STAGE)
file(MAKE_DIRECTORY "${OUT}")
file(REAL_PATH "${OUT}" OUT)
file(REMOVE "${OUT}/${ZIP_NAME}" "${OUT}/${SETUP_NAME}" "${OUT}/SHA256SUMS")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${CMAKE_COMMAND} -E tar cf "${OUT}/${ZIP_NAME}"
          --format=zip "--mtime=${RELEASE_DATE} 00:00:00 UTC" ${FILES}
  WORKING_DIRECTORY "${STAGE}" COMMAND_ERROR_IS_FATAL ANY)

if(NOT MAKENSIS)
  message(FATAL_ERROR "makensis is needed for the installer (nsis)")
endif()
execute_process(
  COMMAND "${MAKENSIS}" -V2 -WX -NOCD "-DVORNAK_STAGE=${STAGE}"
          "-DVORNAK_SETUP=${OUT}/${SETUP_NAME}" "${NSI}"
  COMMAND_ERROR_IS_FATAL ANY)

# One "SHA256  NAME" line per file, as sha256sum writes them.
set(sums "")
foreach(name ${ZIP_NAME} ${SETUP_NAME})
  file(SHA256 "${OUT}/${name}" sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${OUT}/SHA256SUMS" "${sums}")
