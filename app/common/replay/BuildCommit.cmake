# Writes the commit the tree stands at into OUT, only when it changed (so a build at the same
# commit relinks nothing).
execute_process(COMMAND git -C ${SRC} rev-parse --short=12 HEAD OUTPUT_VARIABLE commit
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
set(text "// Written by app/common/replay/BuildCommit.cmake at build time.\n#include \"app/common/replay/BuildIdentity.h\"\nconst char* replay::BuildCommit() { return \"${commit}\"; }\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
