# High warning level for our own targets; errors when PIROLAN_WERROR is on (CI).
function(pirolan_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor
                                           -Woverloaded-virtual)
  if(PIROLAN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
