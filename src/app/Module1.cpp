/*
 * Sets every shared window value declared in Module1.h back to its start value: empty strings,
 * zero numbers, false flags.
 */
#include "app/Module1.h"

namespace Module1 {

void reset()
{
    selectedSeasonName.clear();
    selectedSeason = 0;
    selectedChampionshipName.clear();
    selectedChampionship = 0;
    askedSeason = 0;
    askedChampionship = 0;
    reportKind.clear();
    printFlag = false;
    chosenImagePath.clear();
    photoRemoval = false;
    lastPickerFolder.clear();
}

} // namespace Module1
