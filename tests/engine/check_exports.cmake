# Fails when a shared library of the engine lets out more than its public API, or loses a part of
# it that clients need at run time without naming it (type information of exceptions and of the
# classes they cast to).
#   cmake -DLIBRARY=<libctbengine.so> -DNM=<nm> -P check_exports.cmake
if(NOT LIBRARY OR NOT NM)
  message(FATAL_ERROR "usage: cmake -DLIBRARY=<library> -DNM=<nm> -P check_exports.cmake")
endif()
execute_process(COMMAND ${NM} -D -C --defined-only ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(end "([^A-Za-z0-9_]|$)")
set(suite_api
    "suite::(Schema|NewDatabaseFiles|PasswordHash|createEmptyDatabase|settingsPathFor|readSettingsFor|holdsSecrets|readSettingsFile)${end}")
set(names)
set(leaks)
foreach(line IN LISTS lines)
  # "<address> <type> <name>"; the name may hold spaces
  if(NOT line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  list(APPEND names "${name}")
  # typeinfo, vtable, guard variable and thunks belong to the class or function they name
  string(REGEX REPLACE "^(.* for |.*thunk to )" "" subject "${name}")
  if(subject MATCHES "^ctb_[A-Za-z0-9_]*$")
    continue()
  elseif(subject MATCHES "^engine::dialect::")
    list(APPEND leaks "${name}")
  elseif(subject MATCHES "^engine::sqlite::")
    if(NOT subject MATCHES "^engine::sqlite::(SqliteConnection|SqliteDriver|bindValue)${end}")
      list(APPEND leaks "${name}")
    endif()
  elseif(subject MATCHES "^engine::")
    continue()
  elseif(NOT subject MATCHES "^${suite_api}")
    list(APPEND leaks "${name}")
  endif()
endforeach()

set(problems "")
if(leaks)
  list(REMOVE_DUPLICATES leaks)
  list(LENGTH leaks count)
  list(JOIN leaks "\n  " shown)
  string(APPEND problems "${count} symbols outside the public API:\n  ${shown}\n")
endif()
# What clients need without linking to it by name: catching the engine's errors and casting a
# connection to the embedded one.
foreach(needed
    "typeinfo for engine::DatabaseError"
    "typeinfo for engine::sqlite::SqliteConnection"
    "vtable for engine::sqlite::SqliteConnection"
    "typeinfo for engine::sqlite::SqliteDriver"
    "ctb_open")
  list(FIND names "${needed}" at)
  if(at EQUAL -1)
    string(APPEND problems "missing: ${needed}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${LIBRARY}:\n${problems}")
endif()
list(LENGTH names count)
message(STATUS "${LIBRARY}: ${count} symbols, all public")
