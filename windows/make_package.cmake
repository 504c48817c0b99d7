# Makes the zip, the installer and SHA256SUMS in OUT from the files in STAGE. The build's
# package/package.cmake sets the rest (the names, the release date, the tools) and includes
# this; the target windows-package runs it on package/stage, and a test again on a copy:
#   cmake -DSTAGE=DIR -DOUT=DIR -P package/package.cmake
file(REAL_PATH "${STAGE}" STAGE)
file(MAKE_DIRECTORY "${OUT}")
file(REAL_PATH "${OUT}" OUT)
file(REMOVE "${OUT}/${ZIP_NAME}" "${OUT}/${SETUP_NAME}" "${OUT}/SHA256SUMS")

# The same files give the same bytes however and whenever they were made: each gets the
# release date at midnight UTC and the modes of its kind, which the zip keeps (the installer
# keeps the date). zip -X leaves out each entry's extra fields (its access and change times,
# its owner); TZ=UTC dates the entries in UTC; ZIPOPT and ZIP would add options of their own.
foreach(name ${FILES})
  if(name MATCHES "\\.(exe|dll)$")
    set(modes OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
  else()
    set(modes)
  endif()
  file(CHMOD "${STAGE}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ ${modes})
endforeach()
list(TRANSFORM FILES PREPEND "${STAGE}/" OUTPUT_VARIABLE paths)
execute_process(COMMAND touch -d "${RELEASE_DATE} 00:00:00 UTC" ${paths} COMMAND_ERROR_IS_FATAL ANY)
if(NOT ZIP_PROGRAM)
  message(FATAL_ERROR "zip is needed for the zip (zip)")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=ZIPOPT --unset=ZIP TZ=UTC
          "${ZIP_PROGRAM}" -q -X -D "${OUT}/${ZIP_NAME}" ${FILES}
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
