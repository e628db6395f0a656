# Precompiled headers: the headers nearly every file of a target includes (the standard
# library, Qt, GoogleTest, the JSON library), parsed once per target instead of once per
# file. ORVANDEL_PCH=OFF builds without them, which shows a file that forgets an include.
option(ORVANDEL_PCH "Precompile the headers most files include" ON)

set(ORVANDEL_PCH_STD <algorithm> <cstdint> <cstring> <filesystem> <functional> <map>
  <memory> <optional> <stdexcept> <string> <string_view> <utility> <vector>)

# orvandel_precompile(TARGET HEADER...): TARGET precompiles the standard headers above and
# the HEADERs given.
function(orvandel_precompile target)
  if(ORVANDEL_PCH)
    target_precompile_headers(${target} PRIVATE ${ORVANDEL_PCH_STD} ${ARGN})
  endif()
endfunction()

# orvandel_precompile_like(TARGET FROM): TARGET uses FROM's precompiled headers (the same
# compiler options; for the one-file test programs, which would not repay a header of their
# own).
function(orvandel_precompile_like target from)
  if(ORVANDEL_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
