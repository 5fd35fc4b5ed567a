# Compiles the generated resource script with MinGW's windres, decompiles the result and
# checks the version record that Windows shows for the program file.
#   cmake -DWINDRES=... -DRC=... -DVERSION=... -DVERSION_TEXT=... -DNAME=...
#         -DCOMPANY=... -DWORK=... -P check_version_record.cmake
if(NOT WINDRES)
    message("windres not found (binutils-mingw-w64-x86-64): skipped")
    return()
endif()
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${WINDRES}" "${RC}" -O res -o "${WORK}/ventarion.res"
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "windres could not compile ${RC}: ${errors}")
endif()
execute_process(COMMAND "${WINDRES}" -i "${WORK}/ventarion.res" -O rc
                OUTPUT_VARIABLE record RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "windres could not read the record back")
endif()

string(REPLACE "." ", " numbers "${VERSION}")
set(expected
    "FILEVERSION ${numbers}"
    "PRODUCTVERSION ${numbers}"
    "BLOCK \"040704B0\""
    "VALUE \"ProductName\", \"${NAME}\""
    "VALUE \"CompanyName\", \"${COMPANY}\""
    "VALUE \"FileVersion\", \"${VERSION_TEXT}\""
    "VALUE \"ProductVersion\", \"${VERSION_TEXT}\""
    "VALUE \"OriginalFilename\", \"ventarion.exe\""
    # ü and ³ came through the code page as Unicode.
    "VALUE \"FileDescription\", L\"Umrechnung des Luftdurchsatzes von L\\374ftern zwischen CFM und m\\263/h\""
    "VALUE \"Translation\", 0x407, 1200"
    "RT_GROUP_ICON"
    "LANGUAGE 7, 1"
)
foreach(line IN LISTS expected)
    string(FIND "${record}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "version record lacks: ${line}\n--- windres read back:\n${record}")
    endif()
endforeach()
# The icon is the first icon resource.
string(FIND "${record}" "RT_ICON" firstIcon)
string(FIND "${record}" "\"IDI_ICON1\" 14" group)
if(firstIcon EQUAL -1 OR group EQUAL -1)
    message(FATAL_ERROR "icon resources missing")
endif()
string(REGEX MATCH "BLOCK \"StringFileInfo\".*END" strings "${record}")
message("windres read back:\n${strings}")
