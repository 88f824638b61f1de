# Run by cpack on the staged files before it archives them: every file and folder gets the time
# SOURCE_DATE_EPOCH names and the mode the usual umask 022 gives, so that the archive's entries
# depend neither on when nor under which umask they were built.
execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -type d -exec chmod 0755 {} +
  COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -type f -perm /111 -exec chmod 0755 {} +
  COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -type f ! -perm /111 -exec chmod 0644 {} +
  COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
    COMMAND_ERROR_IS_FATAL ANY)
endif()
