# Stamps a built site folder for the page's offline copy: index.html gets the build's id, sw.js
# the id and every file with its SHA-256. The id is a hash of all of them, so any change to any
# file makes a new build, which the browser fetches whole before it swaps it for the old one.
#   cmake -DSITE=FOLDER -DTEMPLATES=web -DFILES=a.js:b.wasm:... -P web/offline_copy.cmake
foreach(var SITE TEMPLATES FILES)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "offline copy: -D${var}= is missing")
    endif()
endforeach()
string(REPLACE ":" ";" files "${FILES}")

set(listing "")
foreach(name IN LISTS files)
    if(NOT EXISTS "${SITE}/${name}")
        message(FATAL_ERROR "offline copy: ${SITE}/${name} is missing")
    endif()
    file(SHA256 "${SITE}/${name}" hash)
    string(APPEND listing "${name} ${hash}\n")
endforeach()
foreach(template index.html sw.js)
    file(SHA256 "${TEMPLATES}/${template}" hash)
    string(APPEND listing "template ${template} ${hash}\n")
endforeach()
string(SHA256 build "${listing}")
string(SUBSTRING "${build}" 0 16 build)

# Written beside and renamed over, so a server never hands out half a file.
file(READ "${TEMPLATES}/index.html" page)
string(REPLACE "@TB_BUILD@" "${build}" page "${page}")
file(WRITE "${SITE}/index.html.new" "${page}")
file(SHA256 "${SITE}/index.html.new" hash)

set(entries "  'index.html': '${hash}',\n")
foreach(name IN LISTS files)
    file(SHA256 "${SITE}/${name}" hash)
    string(APPEND entries "  '${name}': '${hash}',\n")
endforeach()
file(READ "${TEMPLATES}/sw.js" worker)
string(REPLACE "@TB_BUILD@" "${build}" worker "${worker}")
string(REPLACE "  @TB_FILES@\n" "${entries}" worker "${worker}")
file(WRITE "${SITE}/sw.js.new" "${worker}")

# The worker last: a browser that sees the new worker finds the page it names already there.
file(RENAME "${SITE}/index.html.new" "${SITE}/index.html")
file(RENAME "${SITE}/sw.js.new" "${SITE}/sw.js")
message(STATUS "offline copy: build ${build}")
