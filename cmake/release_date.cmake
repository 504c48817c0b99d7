# VORNAK_RELEASE_DATE (YYYY-MM-DD): the date of the newest debian/changelog entry, the
# release's (a test checks that its version is this project's).
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog changelog_trailer
     REGEX "^ -- .*  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ " LIMIT_COUNT 1)
if(NOT changelog_trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "debian/changelog: no dated entry")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
foreach(field day month)
  string(LENGTH "${${field}}" digits)
  if(digits EQUAL 1)
    set(${field} "0${${field}}")
  endif()
endforeach()
set(VORNAK_RELEASE_DATE "${year}-${month}-${day}")
