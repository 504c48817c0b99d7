# Writes DIR/OUT: one "SHA256  NAME" line per file of FILES (names in DIR, separated by
# colons), as sha256sum writes them.
string(REPLACE ":" ";" names "${FILES}")
set(lines "")
foreach(name IN LISTS names)
  file(SHA256 ${DIR}/${name} sum)
  string(APPEND lines "${sum}  ${name}\n")
endforeach()
file(WRITE ${DIR}/${OUT} "${lines}")
