# Run by cpack after it made the packages: cpack gives the three members of a .deb the modes its
# umask allows; set them to 0644, as the usual umask 022 gives, so that any umask makes the same bytes.
foreach(Package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT Package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${Package}" Size)
  set(Offset 8)  # after the archive's magic line
  while(Offset LESS Size)
    # A member header: name 16, time 12, owner 6, group 6, mode 8, size 10, end 2; data padded to even.
    file(READ "${Package}" Header OFFSET ${Offset} LIMIT 60)
    string(SUBSTRING "${Header}" 48 10 MemberSize)
    string(STRIP "${MemberSize}" MemberSize)
    if(NOT MemberSize MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${Package}: no ar member header at byte ${Offset}")
    endif()
    math(EXPR ModeAt "${Offset} + 40")
    execute_process(COMMAND sh -c "printf '100644  ' | dd of=\"$0\" bs=1 seek=$1 conv=notrunc status=none"
      "${Package}" ${ModeAt} COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR Offset "${Offset} + 60 + ${MemberSize} + ${MemberSize} % 2")
  endwhile()
endforeach()
