@echo off
rem Trims the report an old job leaves in a folder each night, and keeps the
rem console lines as a log beside it. For the Task Scheduler, e.g.:
rem
rem   schtasks /create /tn "drovalin nightly" /sc daily /st 06:30
rem     /tr "C:\Tools\drovalin\examples\nightly-report.cmd D:\reports"
rem
rem drovalin's own exit status is always 0, whatever went wrong, so the job
rem runs it as drovalin-check --run, which writes the same files and ends with
rem 1 when a failure was trapped and 2 when the result needs a look (an output
rem left empty or short, words ignored, a name fitted to another file). Any
rem status but 0 is an alert: the reasons go to standard error and into
rem check-DATE.log, and the script ends with that status (%ERRORLEVEL%).
setlocal
set "folder=%~1"
if "%folder%"=="" (
  echo usage: nightly-report FOLDER 1>&2
  exit /b 3
)
rem drovalin-check.exe of the zip's folder, above this one; else on Path.
set "check=%~dp0..\drovalin-check.exe"
if not exist "%check%" set "check=drovalin-check.exe"
if not exist "%folder%\*" goto no_folder
cd /d "%folder%"
if not exist report.txt exit /b 0
rem DATE: 20270104 as PowerShell (Windows 7 and later) writes it, else the
rem date as Windows writes it, a slash as a dash: Sat01-04-2027, 04.01.2027.
set "stamp="
for /f %%d in ('powershell -NoProfile -NonInteractive -Command "Get-Date -Format yyyyMMdd" 2^>nul') do set "stamp=%%d"
if not defined stamp set "stamp=%DATE%"
set "stamp=%stamp:/=-%"
set "stamp=%stamp: =%"
rem Names are matched in any letter case: this clears any spelling of it.
if exist body.txt del body.txt
"%check%" --run report.txt body.txt >"console-%stamp%.log" 2>"check-%stamp%.log"
set "status=%ERRORLEVEL%"
if "%status%"=="9009" (
  echo nightly-report: drovalin-check.exe not found; keep this script in the 1>&2
  echo examples folder of the zip, or put drovalin's folder on Path 1>&2
  del "console-%stamp%.log" "check-%stamp%.log"
  exit /b 127
)
for %%f in ("check-%stamp%.log") do if %%~zf==0 del "%%~f"
if exist body.txt move /y body.txt "body-%stamp%.txt" >nul
move /y report.txt "report-%stamp%.txt" >nul
if not "%status%"=="0" goto alert
exit /b 0

rem The messages that name the folder are out of a block, where a name
rem that holds a parenthesis would end it.
:alert
echo nightly-report: %folder%\report-%stamp%.txt: drovalin-check ended with status %status%: 1>&2
if exist "check-%stamp%.log" type "check-%stamp%.log" 1>&2
exit /b %status%

:no_folder
echo nightly-report: there is no folder %folder% 1>&2
exit /b 1
