# A text file of the Windows zip, made from its source with CR LF line ends,
# as Notepad and cmd read them: `cmake -DIN=SOURCE -DOUT=FILE
# [-DVERSION=V] [-DMANDOC=PATH] -P cmake/zip-text.cmake`. With MANDOC the
# source is a manual page, set as plain text (no overstriking); VERSION
# stands for @PROJECT_VERSION@.
if(MANDOC)
  execute_process(COMMAND ${MANDOC} -T ascii -O width=78 ${IN}
                  OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "mandoc could not set ${IN}")
  endif()
  # Bold and underlined letters are struck over: a letter, a backspace, and
  # the letter (or an underscore) again.
  string(ASCII 8 backspace)
  string(REGEX REPLACE ".${backspace}" "" text "${text}")
else()
  file(READ ${IN} text)
endif()
if(DEFINED VERSION)
  string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
