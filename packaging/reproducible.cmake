# Run by cpack on the staged files before it archives them: every file and folder gets the time
# SOURCE_DATE_EPOCH names, so that the archive's entries do not depend on when they were built.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
    COMMAND_ERROR_IS_FATAL ANY)
endif()
