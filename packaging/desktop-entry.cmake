# Writes the desktop entry at install time, for the prefix actually installed to: Exec and Path
# are absolute, and `cmake --install --prefix` or a package build may use another prefix than
# the one configured. Called from the install rules with ENTRY_TEMPLATE, ENTRY_STAGING_DIR,
# ENTRY_BINDIR and ENTRY_DATADIR set (the two dirs relative to the prefix or absolute).

# A value of type string: backslash and control characters escaped.
function(desktop_string_escape out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(REPLACE "\t" "\\t" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# One argument of an Exec line. Plain paths stay as they are; anything else is quoted, with
# the four characters special inside quotes escaped, and a literal % doubled so it is not
# read as a field code.
function(desktop_exec_argument out value)
    if(NOT value MATCHES "^[A-Za-z0-9_./+,:@=-]+$")
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        string(REPLACE "`" "\\`" value "${value}")
        string(REPLACE "$" "\\$" value "${value}")
        set(value "\"${value}\"")
    endif()
    string(REPLACE "%" "%%" value "${value}")
    desktop_string_escape(value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(desktop_absolute out dir)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
    endif()
endfunction()

desktop_absolute(bindir "${ENTRY_BINDIR}")
desktop_absolute(datadir "${ENTRY_DATADIR}")
desktop_exec_argument(exec "${bindir}/creaquiz")
desktop_string_escape(path "${datadir}/creaquiz")

file(READ "${ENTRY_TEMPLATE}" entry)
string(REPLACE "@EXEC@" "${exec}" entry "${entry}")
string(REPLACE "@PATH@" "${path}" entry "${entry}")

# One staging file per destination, so installs into different places never share one.
string(MD5 key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}|${datadir}")
set(staged "${ENTRY_STAGING_DIR}/${key}/creaquiz.desktop")
file(WRITE "${staged}" "${entry}")
file(INSTALL "${staged}" DESTINATION "${datadir}/applications")
file(REMOVE_RECURSE "${ENTRY_STAGING_DIR}/${key}")
