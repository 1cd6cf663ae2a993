// Developer scenes that run a race of the near-miss career level straight to one of its end screens,
// for looking at them (`--scene RaceCrashPreview`) and for the window screenshot checks:
//   "RaceResultsPreview"          a career race won
//   "RaceTutorialResultsPreview"  the second tutorial race won (no home, no doubled cash)
//   "RaceCrashPreview"            a race lost by a crash
//   "RaceTimeOutPreview"          a race lost on the clock
// Each runs the race as usual and ends it one second after the start. They set the saved choices a
// race reads (the level, the race kind, the tutorial index), so run them on a scratch data folder.
#pragma once

void RegisterRaceScreenPreviews();
