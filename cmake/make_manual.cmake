cmake_minimum_required(VERSION 3.25)
# Makes the user's guide, one HTML page, from the README's user part: what
# stands above the line `<!-- developers' part -->`. Headings get the ids
# the README's own links point at (#checking-remote-links), made as GitHub
# makes them; a link to a section of the developers' part, which the page
# does not hold, is left as its text.
#   cmake -DREADME=... -DCMARK=cmark-gfm -DOUTPUT=.../manual.html
#         -DVERSION=... -P make_manual.cmake
file(READ ${README} readme)
string(FIND "${readme}" "\n<!-- developers' part -->" end)
if(end LESS 0)
  message(FATAL_ERROR "${README} has no line <!-- developers' part -->")
endif()
string(SUBSTRING "${readme}" 0 ${end} user_part)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${OUTPUT}.md "${user_part}\n")
execute_process(
  COMMAND ${CMARK} --extension table --extension autolink --to html
          ${OUTPUT}.md
  OUTPUT_VARIABLE body
  RESULT_VARIABLE status)
file(REMOVE ${OUTPUT}.md)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CMARK} failed on the README's user part")
endif()

# Each heading's id: its text without tags and character references, in
# small letters, only letters, digits, "-", "_" and spaces kept, each space
# a "-". The README's headings are ASCII.
set(page "")
set(ids "")
while(body MATCHES "<h([1-6])>(.*)$")
  string(FIND "${body}" "<h${CMAKE_MATCH_1}>" start)
  string(FIND "${body}" "</h${CMAKE_MATCH_1}>" stop)
  set(level ${CMAKE_MATCH_1})
  math(EXPR text_start "${start} + 4")
  math(EXPR text_length "${stop} - ${text_start}")
  string(SUBSTRING "${body}" 0 ${start} before)
  string(SUBSTRING "${body}" ${text_start} ${text_length} heading)
  math(EXPR rest_start "${stop} + 5")
  string(SUBSTRING "${body}" ${rest_start} -1 body)
  string(REGEX REPLACE "<[^>]*>" "" slug "${heading}")
  string(REGEX REPLACE "&[a-z]+;|&#[0-9]+;" "" slug "${slug}")
  string(TOLOWER "${slug}" slug)
  string(REGEX REPLACE "[^a-z0-9 _-]" "" slug "${slug}")
  string(REPLACE " " "-" slug "${slug}")
  string(APPEND page "${before}<h${level} id=\"${slug}\">${heading}</h${level}>")
  list(APPEND ids "${slug}")
endwhile()
string(APPEND page "${body}")

set(body "${page}")
set(page "")
while(TRUE)
  string(FIND "${body}" "<a href=\"#" start)
  if(start LESS 0)
    break()
  endif()
  math(EXPR anchor_start "${start} + 10")
  string(SUBSTRING "${body}" ${anchor_start} -1 rest)
  string(FIND "${rest}" "\">" anchor_length)
  string(SUBSTRING "${rest}" 0 ${anchor_length} anchor)
  string(FIND "${rest}" "</a>" close)
  math(EXPR text_start "${anchor_length} + 2")
  math(EXPR text_length "${close} - ${text_start}")
  string(SUBSTRING "${rest}" ${text_start} ${text_length} text)
  string(SUBSTRING "${body}" 0 ${start} before)
  math(EXPR after_start "${close} + 4")
  string(SUBSTRING "${rest}" ${after_start} -1 body)
  if("${anchor}" IN_LIST ids)
    string(APPEND page "${before}<a href=\"#${anchor}\">${text}</a>")
  else()
    string(APPEND page "${before}${text}")
  endif()
endwhile()
string(APPEND page "${body}")

file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>Skeinly ${VERSION}: user's guide</title>
<style>
body { max-width: 50em; margin: 1em auto; padding: 0 1em;
       font-family: sans-serif; line-height: 1.45; }
pre, code { font-family: monospace; }
pre { background: #f4f4f4; padding: 0.5em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; vertical-align: top; }
img { max-width: 100%; }
</style>
</head>
<body>
${page}</body>
</html>
")
