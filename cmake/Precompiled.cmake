# Precompiled headers: the headers nearly every file of a target includes (the standard
# library, Qt, GoogleTest, the JSON library), parsed once per target instead of once per
# file. ORVANDEL_PCH=OFF builds without them, which shows a file that forgets an include.
# A program of one file (each window test) gains nothing from a header of its own, and Qt
# Test's per-target macros keep it from sharing another target's.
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
