# One module of the runtime owns every call that reaches the file system; the build refuses one
# anywhere else. Run before the product's libraries are compiled (src/CMakeLists.txt):
#   cmake -DROOT=<project source folder> -DSTAMP=<file to touch> -P CheckFileCalls.cmake
# ROOT's FOLDERS (src and apps) are read, every .cpp and .h in them; a call found outside the
# module fails the build, naming file:line, what was called and what to use instead.
# The lists below are the whole of the rule: adjust them, not the code under them.
cmake_minimum_required(VERSION 3.25)

# The file module: the only sources that may call the system's or Qt's file functions
# (paths relative to ROOT).
set(FILE_MODULE
  src/runtime/FileAccess.cpp
  src/runtime/FileAccess.h
  src/runtime/FileExecutor.cpp
  src/runtime/FileExecutor.h
  src/runtime/FileSteps.cpp
  src/runtime/FileSteps.h
  src/runtime/FileWalk.cpp
  src/runtime/FolderListing.cpp
  src/runtime/FolderListing.h
  src/runtime/FolderStream.h
  src/runtime/FolderHandle.cpp
  src/runtime/FolderHandle.h
  src/runtime/PathAfterLinks.cpp
  src/runtime/PathText.cpp
  src/runtime/PathText.h
  src/runtime/SettingsFile.cpp
  src/runtime/SettingsFile.h
  src/runtime/TextFile.cpp
  src/runtime/TextFile.h
)

# The folders read, relative to ROOT.
if(NOT DEFINED FOLDERS)
  set(FOLDERS src apps)
endif()

# What is refused: a name, a regular expression for it (matched on a line with its comments
# and string literals taken out), and what to use instead. "@" stands for "no letter, digit
# or '_' before", "!" for "no letter, digit, '_', '.', '>' or ':' before" (a call of the C
# library, not a member of one's own), "~" for "no letter, digit or '_' after".
set(FORBIDDEN
  "Qt's QFile|@QFile~|rt::RegularFile, rt::readFileBytes, rt::writeFileAtomically or rt::resourceBytes (runtime/FileAccess.h, runtime/TextFile.h)"
  "Qt's QDir|@QDir~|rt::pathtext (runtime/PathText.h) for path text, rt::listFolder (runtime/FolderListing.h) for a listing, rt::resourceNames for resources"
  "Qt's QFileInfo|@QFileInfo~|rt::pathtext::fileName/folder/suffix (runtime/PathText.h), or a look of the file module for what is on disk"
  "Qt's QSaveFile|@QSaveFile~|rt::writeFileAtomically (runtime/TextFile.h)"
  "Qt's QDirIterator|@QDirIterator~|rt::listFolder (runtime/FolderListing.h)"
  "Qt's QStorageInfo|@QStorageInfo~|rt::shareOf (runtime/FileAccess.h)"
  "Qt's QTemporaryFile|@QTemporaryFile~|rt::writeFileAtomically (runtime/TextFile.h)"
  "Qt's QTemporaryDir|@QTemporaryDir~|a folder made through the file module"
  "Qt's QLockFile|@QLockFile~|rt::LockFile or rt::LockBeside (runtime/FileAccess.h, runtime/FileLocks.h)"
  "Qt's QFileSystemWatcher|@QFileSystemWatcher~|a look through the file module when it is needed"
  "Qt's QStandardPaths|@QStandardPaths::(writableLocation|standardLocations|locate|locateAll|findExecutable)~|rt::standardFolder or rt::executableOnPath (runtime/FileSteps.h)"
  "std::filesystem|std::filesystem|rt::pathtext (runtime/PathText.h) for path text, the file module for the files"
  "<filesystem>|#[ \t]*include[ \t]*<filesystem>|rt::pathtext (runtime/PathText.h) and the file module"
  "a system header of file calls|#[ \t]*include[ \t]*<(fcntl|dirent|pwd|grp|mntent|sys/stat|sys/statvfs|sys/vfs|sys/acl|acl/libacl|sys/xattr|sys/file|ftw|fts|glob)\\.h>|the file module (runtime/FileAccess.h, runtime/TextFile.h)"
  "a call of the C library's file functions|@::(open|open64|openat|creat|stat|stat64|lstat|fstat|fstatat|statx|statfs|fstatfs|statvfs|access|faccessat|opendir|fdopendir|readdir|scandir|mkdir|mkdirat|rmdir|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|readlink|readlinkat|realpath|chmod|fchmod|fchmodat|chown|fchown|lchown|fchownat|truncate|ftruncate|utimensat|futimens|fopen|fdopen|freopen|flock|getxattr|setxattr|fgetxattr|fsetxattr|getpwuid|getpwuid_r|getpwnam|getpwnam_r|getgrgid|getgrgid_r|getgrnam|getgrnam_r|getgrouplist|acl_get_file|acl_get_fd|acl_set_file|acl_set_fd|mkstemp|mkostemp|nftw|glob)[ \t]*\\(|the file module (runtime/FileAccess.h, runtime/TextFile.h, runtime/FolderListing.h)"
  "a call of the C library's file functions|!(open64|openat|creat|lstat|fstatat|statx|statfs|fstatfs|statvfs|faccessat|opendir|fdopendir|readdir|scandir|mkdir|mkdirat|rmdir|renameat|renameat2|linkat|symlink|symlinkat|unlinkat|readlink|readlinkat|realpath|chmod|fchmod|fchmodat|lchown|fchownat|utimensat|futimens|fopen|fdopen|freopen|getxattr|setxattr|fgetxattr|fsetxattr|getpwuid|getpwuid_r|getpwnam|getpwnam_r|getgrgid|getgrgid_r|getgrnam|getgrnam_r|getgrouplist|acl_get_file|acl_get_fd|acl_set_file|acl_set_fd|mkstemp|mkostemp|nftw)[ \t]*\\(|the file module (runtime/FileAccess.h, runtime/TextFile.h, runtime/FolderListing.h)"
)

# ---- The check ------------------------------------------------------------------------------

string(ASCII 1 kSemicolon)
string(ASCII 2 kOpen)
string(ASCII 3 kClose)

# The patterns, with their shorthands written out.
set(names "")
set(patterns "")
set(advices "")
foreach(entry IN LISTS FORBIDDEN)
  string(REPLACE "|" ";" parts "${entry}")
  # The pattern itself may hold '|': the first part is the name, the last the advice.
  list(LENGTH parts count)
  list(GET parts 0 name)
  math(EXPR last "${count} - 1")
  math(EXPR length "${count} - 2")
  list(GET parts ${last} advice)
  list(SUBLIST parts 1 ${length} middle)
  list(JOIN middle "|" pattern)
  string(REPLACE "@" "(^|[^A-Za-z0-9_])" pattern "${pattern}")
  string(REPLACE "!" "(^|[^A-Za-z0-9_.>:])" pattern "${pattern}")
  string(REPLACE "~" "([^A-Za-z0-9_]|$)" pattern "${pattern}")
  list(APPEND names "${name}")
  list(APPEND patterns "${pattern}")
  list(APPEND advices "${advice}")
endforeach()
list(LENGTH patterns patternCount)
math(EXPR lastPattern "${patternCount} - 1")
# The words any of them holds, without groups (the regular expressions of CMake take few): a
# file or line without one is passed over at once.
set(anyPattern "QFile|QDir|QStandardPaths|QSaveFile|QStorageInfo|QTemporary|QLockFile|QFileSystemWatcher|filesystem|include[ \t]*<|open|creat|stat|access|dir|rename|link|realpath|chmod|chown|truncate|utime|futimens|flock|xattr|getpw|getgr|acl_|mkstemp|mkostemp|ftw|glob")

set(sources "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE found ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  list(APPEND sources ${found})
endforeach()
list(SORT sources)

set(refused "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative ${ROOT} ${source})
  if(relative IN_LIST FILE_MODULE)
    continue()
  endif()
  file(READ ${source} text)
  # Most files call nothing of the kind: those are passed over whole.
  if(NOT text MATCHES "${anyPattern}")
    continue()
  endif()
  # One element per line; a list's own separators and brackets are kept out of the way.
  string(REPLACE ";" "${kSemicolon}" text "${text}")
  string(REPLACE "[" "${kOpen}" text "${text}")
  string(REPLACE "]" "${kClose}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  set(inComment FALSE)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # Comments and string literals say nothing is called; a resource's name (":/...") is text.
    if(inComment)
      string(FIND "${line}" "*/" end)
      if(end LESS 0)
        continue()
      endif()
      math(EXPR end "${end} + 2")
      string(SUBSTRING "${line}" ${end} -1 line)
      set(inComment FALSE)
    endif()
    string(REGEX REPLACE "\\\\." "" line "${line}")
    string(REGEX REPLACE "\"[^\"]*\"" "\"\"" line "${line}")
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " line "${line}")
    string(REGEX REPLACE "//.*$" "" line "${line}")
    string(FIND "${line}" "/*" start)
    if(start GREATER_EQUAL 0)
      string(SUBSTRING "${line}" 0 ${start} line)
      set(inComment TRUE)
    endif()
    if(NOT line MATCHES "${anyPattern}")
      continue()
    endif()
    foreach(i RANGE ${lastPattern})
      list(GET patterns ${i} pattern)
      if(line MATCHES "${pattern}")
        list(GET names ${i} name)
        list(GET advices ${i} advice)
        list(APPEND refused "  ${relative}:${number}: ${name} (use ${advice})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(refused)
  list(JOIN refused "\n" refused)
  string(REPLACE "${kSemicolon}" ";" refused "${refused}")
  message(FATAL_ERROR "A file call outside the runtime's file module (cmake/CheckFileCalls.cmake "
                      "lists its files); go through the module instead:\n${refused}")
endif()
if(DEFINED STAMP)
  file(TOUCH ${STAMP})
endif()
