<#
.SYNOPSIS
Trims every report (*.txt) of a folder, several at a time, and lists the
reports that failed or need a look.

.DESCRIPTION
Each report's body goes to FOLDER\out\NAME, and what drovalin-check --run
said of it (failures, warnings) to FOLDER\out\NAME.log. drovalin takes DOS
names, which long report names are not, so each report is run as IN.TXT in
a scratch folder of its own. -Jobs says how many run at once (default: one
per processor).

The list names each report whose run ended with another status than 0:
"failed" (1, a failure was trapped), "warned" (2, e.g. an empty output from
LF-only line ends), "error" (anything else). The script ends with 1 when a
report failed, 2 when one warned, 0 when all were clean: $LASTEXITCODE in
PowerShell, %ERRORLEVEL% in cmd.

It finds drovalin-check.exe in the folder above its own (the zip's), else
on Path.

.EXAMPLE
powershell -ExecutionPolicy Bypass -File many-reports.ps1 D:\reports 4
#>
param(
  [Parameter(Mandatory = $true)][string]$Folder,
  [int]$Jobs = [Environment]::ProcessorCount
)
$ErrorActionPreference = 'Stop'

$check = Join-Path $PSScriptRoot '..\drovalin-check.exe'
if (-not (Test-Path -LiteralPath $check)) {
  $found = Get-Command drovalin-check.exe -ErrorAction SilentlyContinue
  if (-not $found) {
    [Console]::Error.WriteLine('many-reports: drovalin-check.exe not ' +
      'found; keep this script in the examples folder of the zip, or put ' +
      "drovalin's folder on Path")
    exit 127
  }
  $check = $found.Source
}

$out = Join-Path $Folder 'out'
New-Item -ItemType Directory -Force -Path $out | Out-Null
$reports = @(Get-ChildItem -LiteralPath $Folder -Filter '*.txt' -File)

# One report: a scratch folder with the report as IN.TXT, and the run.
function Start-Report($report) {
  $work = Join-Path ([IO.Path]::GetTempPath()) ([IO.Path]::GetRandomFileName())
  New-Item -ItemType Directory -Path $work | Out-Null
  Copy-Item -LiteralPath $report.FullName -Destination (Join-Path $work 'in.txt')
  $process = Start-Process -FilePath $check `
    -ArgumentList '--run', 'in.txt', 'out.txt' -WorkingDirectory $work `
    -NoNewWindow -PassThru `
    -RedirectStandardOutput (Join-Path $work 'console.txt') `
    -RedirectStandardError (Join-Path $out ($report.Name + '.log'))
  $null = $process.Handle  # keeps the exit code once it has ended
  [pscustomobject]@{ Report = $report; Work = $work; Process = $process }
}

# The run's files where they belong, and its line of the list.
function Complete-Report($job) {
  $job.Process.WaitForExit()
  $name = $job.Report.Name
  $body = Join-Path $job.Work 'out.txt'
  if (Test-Path -LiteralPath $body) {
    Move-Item -LiteralPath $body -Destination (Join-Path $out $name) -Force
  }
  Remove-Item -LiteralPath $job.Work -Recurse -Force
  $log = Join-Path $out ($name + '.log')
  if ((Get-Item -LiteralPath $log).Length -eq 0) {
    Remove-Item -LiteralPath $log
  }
  switch ($job.Process.ExitCode) {
    0 { }
    1 { "failed: $name (see $log)" }
    2 { "warned: $name (see $log)" }
    default { "error: $name (drovalin-check ended with status $_)" }
  }
}

$running = New-Object System.Collections.ArrayList
$list = New-Object System.Collections.ArrayList
foreach ($report in $reports) {
  while ($running.Count -ge [Math]::Max($Jobs, 1)) {
    $ended = @($running | Where-Object { $_.Process.HasExited })
    if ($ended.Count -eq 0) {
      Start-Sleep -Milliseconds 50
      continue
    }
    foreach ($job in $ended) {
      $running.Remove($job)
      foreach ($line in @(Complete-Report $job)) { [void]$list.Add($line) }
    }
  }
  [void]$running.Add((Start-Report $report))
}
foreach ($job in @($running)) {
  foreach ($line in @(Complete-Report $job)) { [void]$list.Add($line) }
}

$list | Sort-Object
$failed = @($list | Where-Object { $_ -match '^(failed|error):' }).Count
$warned = @($list | Where-Object { $_ -match '^warned:' }).Count
[Console]::Error.WriteLine("many-reports: $($reports.Count) reports, " +
  "$failed failed, $warned warned")
if ($failed -gt 0) { exit 1 }
if ($warned -gt 0) { exit 2 }
exit 0
