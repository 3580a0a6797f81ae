@echo off
rem The last steps of a firmware build on the Windows console: join the
rem bootloader and the application for the flash programmer, and convert
rem the boot image for a little-endian target. The programs' folder is on
rem PATH; the inputs stand beside this file.
rem
rem   build.bat [OUTDIR]     writes flash.srec and boot-le.hex into OUTDIR
rem                          (the current folder unless given)
rem
rem splicer and tailswap exit with -1 on any failure. "if errorlevel 1"
rem means "1 or more" and takes -1 for success; "if %ERRORLEVEL% NEQ 0"
rem sees every failure. Test it on a line of its own right after each
rem program: inside a ( ) block %ERRORLEVEL% is read before the block runs.
setlocal
set "SOURCES=%~dp0"
set "OUT=%~1"
if "%OUT%"=="" set "OUT=."

rem spliceinfo exits 1 when the join would hold a problem (an S9 record in
rem the middle, an overlap), which splicer copies without a word; -q
rem prints the problems alone, and nothing on a good join.
spliceinfo -q "%SOURCES%bootloader.srec" "%SOURCES%application.srec"
if %ERRORLEVEL% NEQ 0 goto failed
splicer "%SOURCES%bootloader.srec" "%SOURCES%application.srec" "%OUT%\flash.srec"
if %ERRORLEVEL% NEQ 0 goto failed

rem tableinfo exits 1 on a broken table and on text that tailswap reads
rem other than it looks (-q: those lines alone); tailswap -le writes a new
rem file, as it refuses to write over its input.
tableinfo -q "%SOURCES%boot.hex"
if %ERRORLEVEL% NEQ 0 goto failed
tailswap -le "%SOURCES%boot.hex" "%OUT%\boot-le.hex"
if %ERRORLEVEL% NEQ 0 goto failed

echo build.bat: made %OUT%\flash.srec and %OUT%\boot-le.hex
exit /b 0

:failed
rem A failed step leaves its output behind (tailswap an empty file, splicer
rem the inputs copied so far without the closing record): delete it, so
rem that nothing takes it for a result.
echo build.bat: failed with exit status %ERRORLEVEL%
if exist "%OUT%\flash.srec" del "%OUT%\flash.srec"
if exist "%OUT%\boot-le.hex" del "%OUT%\boot-le.hex"
exit /b 1
