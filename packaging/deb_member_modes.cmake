# Run by CPack after it has written the packages (CPACK_POST_BUILD_SCRIPTS). CPack's DEB
# generator gives the three members of the .deb's ar archive the modes its temporary files got
# from the packager's umask; dpkg-deb writes 0644 whatever the umask. This sets each member's
# mode field to 100644 in place, so that the package's bytes do not depend on who built it.
set(mode_file ${CPACK_TOPLEVEL_DIRECTORY}/deb_member_mode)
file(WRITE ${mode_file} "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  file(READ ${deb} magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${deb} is no ar archive")
  endif()
  file(SIZE ${deb} size)
  # Each member: a 60-byte header (name 16, time 12, owner 6, group 6, mode 8, size 10, magic 2),
  # its data, and a padding byte after data of odd length.
  set(at 8)
  while(at LESS size)
    file(READ ${deb} header OFFSET ${at} LIMIT 60)
    string(SUBSTRING "${header}" 58 2 member_magic)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT member_magic STREQUAL "`\n" OR NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb}: no ar member header at byte ${at}")
    endif()
    math(EXPR mode_at "${at} + 40")
    execute_process(COMMAND dd of=${deb} bs=1 seek=${mode_at} count=8 conv=notrunc status=none
                    INPUT_FILE ${mode_file} COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR at "${at} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
file(REMOVE ${mode_file})
